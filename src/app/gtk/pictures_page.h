// The "Pictures" page of the Linux settings dialog: the saver's picture
// list (TPictureList), with buttons to add folders and picture files
// through GTK's file chooser and to remove the selected item. What OK
// writes is the model's business; the page only shows it and forwards
// the user's choices.
#pragma once

#include <gtk/gtk.h>

#include <string>

#include "dialog/picture_list.h"

namespace orbel::gtkview {

class TPicturesPage {
 public:
  explicit TPicturesPage(TPictureList& list) : list_(&list) {}
  TPicturesPage(const TPicturesPage&) = delete;
  TPicturesPage& operator=(const TPicturesPage&) = delete;

  // The page's widget; window is the dialog the choosers open over.
  GtkWidget* Build(GtkWindow* window);

 private:
  enum class Choose : uint8_t { kFolder, kFiles };
  void ChooseAndAdd(Choose what);
  void RemoveSelected();
  // Copies the model's rows into the list view; says in the line below it
  // what the last action gave.
  void ShowRows(const std::string& status);

  TPictureList* list_;
  GtkWindow* window_ = nullptr;
  GtkListStore* rows_ = nullptr;
  GtkWidget* view_ = nullptr;
  GtkWidget* status_ = nullptr;
};

}  // namespace orbel::gtkview
