// A Windows form window as the saver forms' handlers see it.
#pragma once

#include <windows.h>

#include "hosts/win32/form_window.h"
#include "saver/saver_form_window.h"

namespace orbel {

class TWin32SaverFormWindow final : public TSaverFormWindow {
 public:
  explicit TWin32SaverFormWindow(platform::TFormWindow& form) : form_(form) {}
  TWinControl& Client() override { return form_; }
  platform::NativeWindow Handle() const override {
    return reinterpret_cast<platform::NativeWindow>(form_.Handle());
  }
  bool Visible() const override { return form_.Visible(); }
  void Close() override { form_.Close(); }

 private:
  platform::TFormWindow& form_;
};

}  // namespace orbel
