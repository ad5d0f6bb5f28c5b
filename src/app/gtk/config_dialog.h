// The settings dialog on Linux: a GTK 3 window that shows a
// TDistributeConfigModel and forwards every user action to it. The model
// holds every rule (the interlock, the spin ranges, what a link may open,
// what OK writes); this view only copies its state into widgets and back.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <string>

#include "app/gtk/pictures_page.h"
#include "dialog/config_form.h"

namespace orbel::gtkview {

class TConfigDialog {
 public:
  explicit TConfigDialog(TDistributeConfigModel& model);
  TConfigDialog(const TConfigDialog&) = delete;
  TConfigDialog& operator=(const TConfigDialog&) = delete;

  // Builds and shows the window; gtk_main returns once it is closed.
  void Show();

 private:
  // The radio buttons come first: Toggled tells them apart by their place.
  enum class CheckId : uint8_t {
    kNormalize,
    kRandomize,
    kOptimization,
    kOriginal,
    kStretch,
    kPlayMusic,
    kCaption,
    kMouseMove,
    kMousePress,
    kKeyboard,
    kShowCursor,
    kEscKey,
    kCount
  };

  GtkWidget* BuildHeader();
  GtkWidget* BuildOptionsPage();
  GtkWidget* BuildExitPage();
  GtkWidget* BuildReadmePage();
  GtkWidget* BuildFooter();
  GtkWidget* LinkButton(const TLabelState& state, TLinkLabel label);
  GtkWidget* CheckButton(CheckId id, const char* text, GSList** group);
  GtkWidget* SpinButton(TSpinBox& box);

  TCheckState& StateOf(CheckId id);
  void Toggled(CheckId id, bool active);
  // Copies every tick, enabled and visible flag from the model.
  void ShowChecks();
  // A modal message box: OK could not write the settings file, and why.
  void TellWriteFailed(const std::string& why);
  void Close();

  TDistributeConfigModel* model_;
  TPicturesPage pictures_;
  GtkWidget* window_ = nullptr;
  std::array<GtkWidget*, static_cast<size_t>(CheckId::kCount)> checks_{};
  // Set while the view writes into its widgets, so the "toggled" signals
  // that GTK raises for those writes are not taken for user clicks.
  bool showing_ = false;
};

}  // namespace orbel::gtkview
