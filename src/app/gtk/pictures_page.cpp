/*
 * Shows a TPictureList in a two-column GTK list and changes it through three buttons. Build makes
 * the widgets and must run first, since every other method uses the store, view and label it
 * keeps. Each button handler gets the page back from its user-data pointer and calls ChooseAndAdd
 * or RemoveSelected. Those change the model, then call ShowRows, which refills the whole store
 * from the model's rows, so row N of the view is always row N of the model.
 */
#include "app/gtk/pictures_page.h"

#include <vector>

namespace orbel::gtkview {
namespace {

// The store's column indices, in the order gtk_list_store_new declares them: the shown path first,
// then the "off" mark.
enum RowColumn : int { kRowPath, kRowState };

// The file types a saver shows, for the chooser's filter; whatever the
// saver cannot read is left out of its show anyway.
constexpr const char* kPicturePatterns[] = {"*.jpg", "*.jpeg", "*.jpe", "*.jfif", "*.gif",
                                            "*.bmp", "*.ico",  "*.wmf", "*.emf",  "*.png",
                                            "*.tif", "*.tiff", "*.webp"};

// A mnemonic button with its clicked handler; self reaches the handler as its user data, so the
// object behind it must outlive the button.
GtkWidget* Button(const char* mnemonic, GCallback clicked, gpointer self) {
  GtkWidget* b = gtk_button_new_with_mnemonic(mnemonic);
  g_signal_connect(b, "clicked", clicked, self);
  return b;
}

}  // namespace

GtkWidget* TPicturesPage::Build(GtkWindow* window) {
  window_ = window;
  GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_container_set_border_width(GTK_CONTAINER(page), 6);

  rows_ = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
  view_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(rows_));
  // The tree view holds its own reference to the store, so dropping this one leaves the view as
  // its owner; rows_ stays usable as long as the view lives.
  g_object_unref(rows_);
  gtk_tree_view_append_column(
      GTK_TREE_VIEW(view_),
      gtk_tree_view_column_new_with_attributes("Picture or folder", gtk_cell_renderer_text_new(),
                                               "text", kRowPath, nullptr));
  gtk_tree_view_append_column(GTK_TREE_VIEW(view_),
                              gtk_tree_view_column_new_with_attributes(
                                  "", gtk_cell_renderer_text_new(), "text", kRowState, nullptr));
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroll), view_);
  gtk_box_pack_start(GTK_BOX(page), scroll, TRUE, TRUE, 0);

  status_ = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(status_), 0);
  gtk_label_set_ellipsize(GTK_LABEL(status_), PANGO_ELLIPSIZE_MIDDLE);
  gtk_box_pack_start(GTK_BOX(page), status_, FALSE, FALSE, 0);

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_box_pack_start(GTK_BOX(buttons),
                     Button("Add _Folder...", G_CALLBACK(+[](GtkButton*, gpointer self) {
                              static_cast<TPicturesPage*>(self)->ChooseAndAdd(Choose::kFolder);
                            }),
                            this),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(buttons),
                     Button("Add _Pictures...", G_CALLBACK(+[](GtkButton*, gpointer self) {
                              static_cast<TPicturesPage*>(self)->ChooseAndAdd(Choose::kFiles);
                            }),
                            this),
                     FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(buttons),
                   Button("_Remove", G_CALLBACK(+[](GtkButton*, gpointer self) {
                            static_cast<TPicturesPage*>(self)->RemoveSelected();
                          }),
                          this),
                   FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(page), buttons, FALSE, FALSE, 0);
  ShowRows("");
  return page;
}

void TPicturesPage::ShowRows(const std::string& status) {
  // Rebuilt from scratch each time rather than patched, so the view's rows keep the model's order
  // and indices.
  gtk_list_store_clear(rows_);
  for (const TPictureRow& row : list_->Rows()) {
    GtkTreeIter at;
    gtk_list_store_append(rows_, &at);
    gtk_list_store_set(rows_, &at, kRowPath, row.Shown.c_str(), kRowState, row.Enabled ? "" : "off",
                       -1);
  }
  gtk_label_set_text(GTK_LABEL(status_), status.c_str());
}

void TPicturesPage::ChooseAndAdd(Choose what) {
  const bool folder = what == Choose::kFolder;
  GtkWidget* chooser = gtk_file_chooser_dialog_new(
      folder ? "Add a Folder of Pictures" : "Add Pictures", window_,
      folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
      GTK_RESPONSE_CANCEL, "_Add", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
  // Only picture files get multiple selection and the pattern filter; a folder is chosen one at a
  // time.
  if (!folder) {
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), TRUE);
    GtkFileFilter* pictures = gtk_file_filter_new();
    gtk_file_filter_set_name(pictures, "Pictures");
    for (const char* pattern : kPicturePatterns) gtk_file_filter_add_pattern(pictures, pattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), pictures);
  }
  std::vector<std::string> chosen;
  // Runs the chooser modally until the user answers; any answer but Add leaves chosen empty.
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
    for (GSList* n = names; n; n = n->next) {
      chosen.emplace_back(static_cast<const char*>(n->data));
      // The list and every name in it belong to the caller, so each string is freed after it is
      // copied, and then the list itself.
      g_free(n->data);
    }
    g_slist_free(names);
  }
  gtk_widget_destroy(chooser);
  // A cancelled chooser changes nothing, not even the status line.
  if (chosen.empty()) return;
  std::string status;
  for (const std::string& path : chosen) {
    const Result<void> added = folder ? list_->AddFolder(path) : list_->AddFile(path);
    // Every chosen path is added, but the status keeps only the last one's outcome: for a.jpg then
    // b.jpg, where b.jpg fails, the line shows b.jpg's error message.
    status = added ? "Added " + path : added.Message();
  }
  ShowRows(status);
}

void TPicturesPage::RemoveSelected() {
  GtkTreeModel* model = nullptr;
  GtkTreeIter at;
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view_));
  if (!gtk_tree_selection_get_selected(selection, &model, &at)) return;
  GtkTreePath* path = gtk_tree_model_get_path(model, &at);
  // The view is flat, so the path's first index is the row number, which equals the model's index
  // after ShowRows.
  const int row = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  // The name is copied before Remove, since once the row is gone there is nothing to read it from.
  const std::string removed = list_->Rows()[static_cast<size_t>(row)].Shown;
  list_->Remove(static_cast<size_t>(row));
  ShowRows("Removed " + removed);
}

}  // namespace orbel::gtkview
