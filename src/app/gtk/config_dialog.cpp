// The settings dialog's GTK window; see config_dialog.h.
//
// Layout follows the dialog's design loosely (GTK places widgets itself):
// the saver's title, author and web address on top, the three pages in
// the middle, "- Powered by" with the tool's address and OK / Cancel below.
#include "app/gtk/config_dialog.h"

#include <string>

#include "base/text_encoding.h"
#include "dialog/color_box.h"
#include "platform/system_colors.h"

namespace orbel::gtkview {
namespace {

constexpr char kCaption[] = "Image Saver Setting";
constexpr int kWidth = 442;
constexpr int kHeight = 342;

// Hands an address the model approved to the desktop's default handler.
// xdg-open gets it as its one argument: no shell ever reads it.
void OpenAddress(const std::string& address) {
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(address.c_str()), nullptr};
  GError* error = nullptr;
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                     &error)) {
    g_printerr("imagesaver-settings: cannot start xdg-open: %s\n", error->message);
    g_error_free(error);
  }
}

GtkWidget* Frame(const char* title, GtkWidget* child) {
  GtkWidget* frame = gtk_frame_new(title);
  gtk_container_set_border_width(GTK_CONTAINER(child), 4);
  gtk_container_add(GTK_CONTAINER(frame), child);
  return frame;
}

// GTK takes only UTF-8; the settings file's texts are read by the engine's
// rule (base/text_encoding.h), so a file in Windows-1252 shows right too.
GtkWidget* PlainLabel(const std::string& text) {
  GtkWidget* label = gtk_label_new(TextToUtf8(text).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  return label;
}

// Shows or hides a widget for good: show_all on the window must not bring
// back what the model hides.
void SetShown(GtkWidget* widget, bool shown) {
  gtk_widget_set_no_show_all(widget, !shown);
  gtk_widget_set_visible(widget, shown);
}

// The colour picker's columns: a swatch, the name, the stored value.
enum ColorColumn : int { kColorSwatch, kColorName, kColorValue };

// The picker of the background colour: each item a swatch and its name,
// the stored colour selected.
GtkWidget* ColorBox(int32_t stored) {
  GtkListStore* items = gtk_list_store_new(3, GDK_TYPE_PIXBUF, G_TYPE_STRING, G_TYPE_INT);
  for (const TColorItem& c : ColorBoxItems(stored)) {
    const TColor bgr = platform::ResolveColor(c.Color);
    GdkPixbuf* swatch = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 12);
    // 0x00BBGGRR to GDK's 0xRRGGBBAA.
    const guint32 rgba = (static_cast<guint32>(bgr & 0xFF) << 24) |
                         (static_cast<guint32>((bgr >> 8) & 0xFF) << 16) |
                         (static_cast<guint32>((bgr >> 16) & 0xFF) << 8) | 0xFF;
    gdk_pixbuf_fill(swatch, rgba);
    GtkTreeIter at;
    gtk_list_store_append(items, &at);
    gtk_list_store_set(items, &at, kColorSwatch, swatch, kColorName, c.Name.c_str(), kColorValue,
                       c.Color, -1);
    g_object_unref(swatch);
  }
  GtkWidget* box = gtk_combo_box_new_with_model(GTK_TREE_MODEL(items));
  g_object_unref(items);
  GtkCellRenderer* swatch = gtk_cell_renderer_pixbuf_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(box), swatch, FALSE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(box), swatch, "pixbuf", kColorSwatch);
  GtkCellRenderer* name = gtk_cell_renderer_text_new();
  gtk_cell_layout_pack_start(GTK_CELL_LAYOUT(box), name, TRUE);
  gtk_cell_layout_add_attribute(GTK_CELL_LAYOUT(box), name, "text", kColorName);
  gtk_combo_box_set_active(GTK_COMBO_BOX(box), static_cast<int>(ColorBoxIndex(stored)));
  return box;
}

struct LinkData {
  TDistributeConfigModel* Model;
  TLinkLabel Label;
};

}  // namespace

TConfigDialog::TConfigDialog(TDistributeConfigModel& model)
    : model_(&model), pictures_(model.Pictures) {}

void TConfigDialog::Show() {
  model_->FormShow();
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), kCaption);
  gtk_window_set_default_size(GTK_WINDOW(window_), kWidth, kHeight);
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  // Closed by the window manager: as Cancel.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) {
                     static_cast<TConfigDialog*>(self)->model_->Button1Click();
                     return FALSE;
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  gtk_container_set_border_width(GTK_CONTAINER(box), 8);
  gtk_container_add(GTK_CONTAINER(window_), box);
  gtk_box_pack_start(GTK_BOX(box), BuildHeader(), FALSE, FALSE, 0);

  GtkWidget* notebook = gtk_notebook_new();
  const std::array<std::pair<GtkWidget*, const char*>, 3> pages{{
      {BuildOptionsPage(), "Options"},
      {BuildExitPage(), "Exit Conditions"},
      {BuildReadmePage(), "Readme"},
  }};
  for (size_t i = 0; i < pages.size(); ++i) {
    gtk_notebook_append_page(GTK_NOTEBOOK(notebook), pages[i].first,
                             gtk_label_new(pages[i].second));
    // A hidden page hides its tab too.
    SetShown(pages[i].first, model_->TabVisible[i]);
  }
  // The picture list, a page of the Linux dialog alone, comes last so the
  // pages before it keep the places the model counts them by.
  gtk_notebook_append_page(GTK_NOTEBOOK(notebook), pictures_.Build(GTK_WINDOW(window_)),
                           gtk_label_new("Pictures"));
  gtk_box_pack_start(GTK_BOX(box), notebook, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(box), BuildFooter(), FALSE, FALSE, 0);
  ShowChecks();

  gtk_widget_show_all(window_);
  // The current page can only be chosen once the pages are shown.
  gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), static_cast<int>(model_->ActivePage));
  // The page tabs start with the focus, as on the other systems.
  gtk_widget_grab_focus(notebook);
  g_signal_connect(notebook, "switch-page",
                   G_CALLBACK(+[](GtkNotebook*, GtkWidget*, guint page, gpointer model) {
                     if (page <= static_cast<guint>(TConfigPage::kReadme))
                       static_cast<TDistributeConfigModel*>(model)->ActivePage =
                           static_cast<TConfigPage>(page);
                   }),
                   model_);
}

GtkWidget* TConfigDialog::BuildHeader() {
  const TDistributeConfigModel& m = *model_;
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  GtkWidget* caption = PlainLabel(m.CaptionLabel.Text);
  gtk_box_pack_start(GTK_BOX(box), caption, FALSE, FALSE, 0);
  SetShown(caption, m.CaptionLabel.Visible);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  GtkWidget* title = gtk_label_new(nullptr);
  gchar* markup = g_markup_printf_escaped("<span size='x-large'>%s</span>",
                                          TextToUtf8(m.title_label.Text).c_str());
  gtk_label_set_markup(GTK_LABEL(title), markup);
  g_free(markup);
  gtk_box_pack_start(GTK_BOX(row), title, FALSE, FALSE, 0);
  SetShown(title, m.title_label.Visible);

  // Author above the web address; with no address the author's line is
  // the only one (the model says which shows and which is a link).
  GtkWidget* lines = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* author = m.AuthorLabel.IsLink ? LinkButton(m.AuthorLabel, TLinkLabel::kAuthorLabel)
                                           : PlainLabel(m.AuthorLabel.Text);
  gtk_widget_set_halign(author, GTK_ALIGN_END);
  GtkWidget* website = LinkButton(m.WebsiteLabel, TLinkLabel::kWebsiteLabel);
  gtk_widget_set_halign(website, GTK_ALIGN_END);
  gtk_box_pack_start(GTK_BOX(lines), author, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(lines), website, FALSE, FALSE, 0);
  SetShown(author, m.AuthorLabel.Visible);
  SetShown(website, m.WebsiteLabel.Visible);
  gtk_box_pack_end(GTK_BOX(row), lines, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), row, FALSE, FALSE, 0);
  return box;
}

GtkWidget* TConfigDialog::LinkButton(const TLabelState& state, TLinkLabel label) {
  const std::string hint = TextToUtf8(state.Hint);
  GtkWidget* button = gtk_link_button_new_with_label(hint.c_str(), TextToUtf8(state.Text).c_str());
  gtk_widget_set_tooltip_text(button, hint.empty() ? nullptr : hint.c_str());
  auto* data = new LinkData{model_, label};
  // Returning TRUE keeps GTK from opening the address itself: only what
  // the model answers is opened, and only through xdg-open.
  g_signal_connect_data(
      button, "activate-link", G_CALLBACK(+[](GtkLinkButton*, gpointer p) -> gboolean {
        const auto* link = static_cast<const LinkData*>(p);
        const Result<std::string> target = link->Model->_TextWebsiteClick(link->Label);
        if (target) OpenAddress(*target);
        return TRUE;
      }),
      data, +[](gpointer p, GClosure*) { delete static_cast<LinkData*>(p); }, GConnectFlags{});
  return button;
}

TCheckState& TConfigDialog::StateOf(CheckId id) {
  TDistributeConfigModel& m = *model_;
  switch (id) {
    case CheckId::kNormalize: return m.NormalizeRadio;
    case CheckId::kRandomize: return m.RandomizeRadio;
    case CheckId::kOptimization: return m.OptimizationRadio;
    case CheckId::kOriginal: return m.OriginalRadio;
    case CheckId::kStretch: return m.StretchRadio;
    case CheckId::kPlayMusic: return m.PlayMusicCheck;
    case CheckId::kCaption: return m.CaptionCheck;
    case CheckId::kMouseMove: return m.MouseMoveCheck;
    case CheckId::kMousePress: return m.MousePressCheck;
    case CheckId::kKeyboard: return m.KeyboardCheck;
    case CheckId::kShowCursor: return m.ShowCursorCheck;
    case CheckId::kEscKey: return m.EscKeyCheck;
    case CheckId::kCount: break;
  }
  return m.EscKeyCheck;  // not reached: every id is listed above
}

GtkWidget* TConfigDialog::CheckButton(CheckId id, const char* text, GSList** group) {
  GtkWidget* button =
      group ? gtk_radio_button_new_with_label(*group, text) : gtk_check_button_new_with_label(text);
  if (group) *group = gtk_radio_button_get_group(GTK_RADIO_BUTTON(button));
  checks_[static_cast<size_t>(id)] = button;
  g_object_set_data(G_OBJECT(button), "orbel-check", GINT_TO_POINTER(static_cast<int>(id)));
  g_signal_connect(
      button, "toggled", G_CALLBACK(+[](GtkToggleButton* b, gpointer self) {
        const auto id =
            static_cast<CheckId>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "orbel-check")));
        static_cast<TConfigDialog*>(self)->Toggled(id, gtk_toggle_button_get_active(b));
      }),
      this);
  return button;
}

void TConfigDialog::Toggled(CheckId id, bool active) {
  if (showing_) return;
  // A radio group reports the button that went off before the one that
  // came on; only the latter is the click, and showing the model in
  // between would undo GTK's change half-way.
  const bool radio = id <= CheckId::kStretch;
  if (radio && !active) return;
  TDistributeConfigModel& m = *model_;
  switch (id) {
    case CheckId::kNormalize: m.ClickSequenceRadio(TSequenceRadio::kNormalize); break;
    case CheckId::kRandomize: m.ClickSequenceRadio(TSequenceRadio::kRandomize); break;
    case CheckId::kOptimization: m.ClickSizeRadio(TSizeRadio::kOptimization); break;
    case CheckId::kOriginal: m.ClickSizeRadio(TSizeRadio::kOriginal); break;
    case CheckId::kStretch: m.ClickSizeRadio(TSizeRadio::kStretch); break;
    case CheckId::kPlayMusic: m.ClickOptionCheck(TOptionCheck::kPlayMusic); break;
    case CheckId::kCaption: m.ClickOptionCheck(TOptionCheck::kCaption); break;
    case CheckId::kMouseMove: m.ClickExitCheck(TExitCheck::kMouseMove); break;
    case CheckId::kMousePress: m.ClickExitCheck(TExitCheck::kMousePress); break;
    case CheckId::kKeyboard: m.ClickExitCheck(TExitCheck::kKeyboard); break;
    case CheckId::kShowCursor: m.ClickExitCheck(TExitCheck::kShowCursor); break;
    case CheckId::kEscKey: m.ClickExitCheck(TExitCheck::kEscKey); break;
    case CheckId::kCount: break;
  }
  ShowChecks();
}

void TConfigDialog::ShowChecks() {
  showing_ = true;
  for (size_t i = 0; i < checks_.size(); ++i) {
    GtkWidget* button = checks_[i];
    if (!button) continue;
    const TCheckState& state = StateOf(static_cast<CheckId>(i));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(button), state.Checked);
    gtk_widget_set_sensitive(button, state.Enabled);
    SetShown(button, state.Visible);
  }
  showing_ = false;
}

GtkWidget* TConfigDialog::SpinButton(TSpinBox& box) {
  GtkWidget* spin = gtk_spin_button_new_with_range(box.MinValue(), box.MaxValue(), 1);
  gtk_spin_button_set_value(GTK_SPIN_BUTTON(spin), box.Value());
  gtk_entry_set_width_chars(GTK_ENTRY(spin), 5);
  // Enter straight after typing presses OK, as everywhere in the dialog.
  gtk_entry_set_activates_default(GTK_ENTRY(spin), TRUE);
  // Every keystroke and arrow step goes to the model as text; the model
  // decides what the text stands for.
  g_signal_connect(spin, "changed", G_CALLBACK(+[](GtkEditable* e, gpointer b) {
                     static_cast<TSpinBox*>(b)->Type(gtk_entry_get_text(GTK_ENTRY(e)));
                   }),
                   &box);
  // Runs before GTK's own handler, which then finds the model's text.
  g_signal_connect(spin, "focus-out-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer b) {
                     auto* spinBox = static_cast<TSpinBox*>(b);
                     spinBox->LoseFocus();
                     gtk_entry_set_text(GTK_ENTRY(w), spinBox->Text().c_str());
                     return FALSE;
                   }),
                   &box);
  return spin;
}

GtkWidget* TConfigDialog::BuildOptionsPage() {
  TDistributeConfigModel& m = *model_;
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
  gtk_grid_attach(GTK_GRID(grid), PlainLabel("Background Color: "), 0, 0, 1, 1);
  GtkWidget* colors = ColorBox(m.BackcolorCb);
  g_signal_connect(colors, "changed", G_CALLBACK(+[](GtkComboBox* c, gpointer model) {
                     GtkTreeIter at;
                     if (!gtk_combo_box_get_active_iter(c, &at)) return;
                     gint color = 0;
                     gtk_tree_model_get(gtk_combo_box_get_model(c), &at, kColorValue, &color, -1);
                     static_cast<TDistributeConfigModel*>(model)->BackcolorCb = color;
                   }),
                   model_);
  gtk_grid_attach(GTK_GRID(grid), colors, 1, 0, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), PlainLabel("Redraw interval (sec):"), 0, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), SpinButton(m.IntervalEdit), 1, 1, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), PlainLabel("Transition Speed:"), 0, 2, 1, 1);
  gtk_grid_attach(GTK_GRID(grid), SpinButton(m.SpeedEdit), 1, 2, 1, 1);

  GtkWidget* left = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_box_pack_start(GTK_BOX(left), Frame("Transition Setting", grid), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(left),
                     CheckButton(CheckId::kPlayMusic, "Play background music", nullptr), FALSE,
                     FALSE, 0);
  gtk_box_pack_start(GTK_BOX(left), CheckButton(CheckId::kCaption, "Show Image Caption", nullptr),
                     FALSE, FALSE, 0);

  GSList* sequence = nullptr;
  GtkWidget* sequenceBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(sequenceBox), CheckButton(CheckId::kNormalize, "Normalize", &sequence),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(sequenceBox), CheckButton(CheckId::kRandomize, "Shuffle", &sequence),
                     FALSE, FALSE, 0);
  GSList* size = nullptr;
  GtkWidget* sizeBox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(sizeBox), CheckButton(CheckId::kOptimization, "Optimization", &size),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(sizeBox), CheckButton(CheckId::kOriginal, "Original Size", &size),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(sizeBox), CheckButton(CheckId::kStretch, "Stretch to Screen", &size),
                     FALSE, FALSE, 0);
  GtkWidget* right = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_box_pack_start(GTK_BOX(right), Frame("Image Sequence", sequenceBox), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(right), Frame("Image Size", sizeBox), FALSE, FALSE, 0);

  GtkWidget* page = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_container_set_border_width(GTK_CONTAINER(page), 8);
  gtk_box_pack_start(GTK_BOX(page), left, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(page), right, FALSE, FALSE, 0);
  return page;
}

GtkWidget* TConfigDialog::BuildExitPage() {
  GtkWidget* inner = gtk_box_new(GTK_ORIENTATION_VERTICAL, 2);
  gtk_box_pack_start(GTK_BOX(inner), CheckButton(CheckId::kMouseMove, "Mouse Move Event", nullptr),
                     FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(inner),
                     CheckButton(CheckId::kMousePress, "Mouse Button Press", nullptr), FALSE, FALSE,
                     0);
  gtk_box_pack_start(GTK_BOX(inner),
                     CheckButton(CheckId::kKeyboard, "Keyboard Button Press", nullptr), FALSE,
                     FALSE, 0);
  GtkWidget* page = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  gtk_container_set_border_width(GTK_CONTAINER(page), 8);
  gtk_box_pack_start(GTK_BOX(page), Frame("Saver Exit Conditions", inner), FALSE, FALSE, 0);
  gtk_box_pack_start(
      GTK_BOX(page),
      CheckButton(CheckId::kShowCursor, "Show mouse cursor & Ignore mouse events", nullptr), FALSE,
      FALSE, 0);
  gtk_box_pack_start(GTK_BOX(page),
                     CheckButton(CheckId::kEscKey, "Exit only when press ESC key ", nullptr), FALSE,
                     FALSE, 0);
  return page;
}

// The model reads readme.txt from the store's support folder: on Linux,
// which has no registry, the saver's own folder.
GtkWidget* TConfigDialog::BuildReadmePage() {
  std::string text;
  for (size_t i = 0; i < model_->Memo1.size(); ++i) {
    if (i) text += '\n';
    text += model_->Memo1[i];
  }
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  // The read-me is read by the same rule as the settings file: UTF-8 when
  // the whole text is valid UTF-8, else Windows-1252.
  text = TextToUtf8(text);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.data(),
                           static_cast<gint>(text.size()));
  GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_container_add(GTK_CONTAINER(scroll), view);
  return scroll;
}

GtkWidget* TConfigDialog::BuildFooter() {
  const TDistributeConfigModel& m = *model_;
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* powered = PlainLabel(m._Textorbel.Text);
  GtkWidget* tool = LinkButton(m._TextWebsite, TLinkLabel::kTextWebsite);
  gtk_box_pack_start(GTK_BOX(row), powered, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), tool, FALSE, FALSE, 0);
  SetShown(powered, m._Textorbel.Visible);
  SetShown(tool, m._TextWebsite.Visible);

  GtkWidget* cancel = gtk_button_new_with_mnemonic("_Cancel");
  g_signal_connect(cancel, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                     auto* dialog = static_cast<TConfigDialog*>(self);
                     dialog->model_->Button1Click();
                     dialog->Close();
                   }),
                   this);
  GtkWidget* ok = gtk_button_new_with_mnemonic("_OK");
  g_signal_connect(ok, "clicked", G_CALLBACK(+[](GtkButton*, gpointer self) {
                     auto* dialog = static_cast<TConfigDialog*>(self);
                     // A failed write (a read-only file) leaves the file as
                     // it was; the user is told so before the dialog closes
                     // as usual, since the changes are lost.
                     if (Result<void> written = dialog->model_->_BtnOKClick(); !written) {
                       g_printerr("imagesaver-settings: %s\n", written.Message().c_str());
                       dialog->TellWriteFailed(written.Message());
                     }
                     dialog->Close();
                   }),
                   this);
  gtk_box_pack_end(GTK_BOX(row), cancel, FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(row), ok, FALSE, FALSE, 0);
  // Enter presses OK, as on the other systems; Esc is bound to nothing.
  gtk_widget_set_can_default(ok, TRUE);
  gtk_window_set_default(GTK_WINDOW(window_), ok);
  return row;
}

void TConfigDialog::TellWriteFailed(const std::string& why) {
  GtkWidget* box = gtk_message_dialog_new(
      GTK_WINDOW(window_), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
      "The settings could not be saved; the settings file is unchanged.");
  gtk_window_set_title(GTK_WINDOW(box), "Settings not saved");
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(box), "%s", why.c_str());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

void TConfigDialog::Close() {
  if (window_) gtk_widget_destroy(window_);
  window_ = nullptr;
}

}  // namespace orbel::gtkview
