/*
 * Builds a tree of controls and the window's settings from a markup file. Build resets the shared
 * state, then BuildFile reads and parses a file and hands its root element to ReadWindow or
 * BuildControl; an include leads from BuildControl back to BuildFile. Defaults and styles are kept
 * in maps that controls consult as they are created, so they have to be read first. A failure
 * travels up as false with its message in the result, while warnings pile up and let the build go
 * on. Limits on depth and number, and a list of open files, bound the recursion through includes.
 */
#include "kit/builder.h"

#include "kit/attributes.h"
#include "kit/button.h"
#include "kit/container.h"
#include "kit/edit.h"
#include "kit/horizontal_layout.h"
#include "kit/label.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/rich_edit.h"
#include "kit/tab_layout.h"
#include "kit/text.h"
#include "kit/utf8.h"
#include "kit/vertical_layout.h"

namespace kit {
namespace {

constexpr wchar_t kScrollBarDefaults[] = L"VScrollBar";

bool IsSettingsElement(std::wstring_view name) {
  return name == L"Font" || name == L"Default" || name == L"Style";
}

}  // namespace

BuildResult DialogBuilder::Build(std::wstring_view skin_file, IDialogBuilderCallback* callback) {
  callback_ = callback;
  result_ = BuildResult{};
  defaults_.clear();
  styles_.clear();
  next_font_ = 0;
  open_files_.clear();
  includes_ = 0;
  std::unique_ptr<Control> root;
  if (BuildFile(attr::NormalizeSkinPath(skin_file), 0, nullptr, &root)) {
    // A window that holds only settings builds without error but leaves no root, which is refused
    // here.
    if (root) result_.root = std::move(root);
    else Fail({std::wstring(skin_file), 0}, 0, L"no control in the layout");
  }
  // A failure may come after the root was set, so the half-built tree is dropped; settings and
  // warnings read so far are still returned.
  if (!result_.error.empty()) result_.root.reset();
  return std::move(result_);
}

bool DialogBuilder::BuildFile(const std::wstring& file, int depth, Control* parent, std::unique_ptr<Control>* root) {
  const Context ctx{file, depth};
  if (depth > kMaxIncludeDepth) return Fail(ctx, 0, L"includes nested too deep");
  // Counts over the whole build and not per branch: if the outer file includes two files and each
  // of those includes two more, the count is 2 + 4 = 6. The depth limit alone would let the total
  // multiply with each level.
  if (depth > 0 && ++includes_ > kMaxIncludes) return Fail(ctx, 0, L"too many includes");
  // Only files still being read are compared, so one file may be included twice side by side,
  // while a chain that returns to an open file fails.
  for (const auto& open : open_files_) {
    if (open == file) return Fail(ctx, 0, L"includes itself");
  }
  const auto bytes = skin_.Read(file);
  if (!bytes) return Fail(ctx, 0, L"file not found");
  const MarkupResult doc = ParseMarkup(*bytes);
  if (!doc.ok) return Fail(ctx, doc.error_line, doc.error);
  open_files_.push_back(file);
  // The outcome is kept in ok so that the file is taken off the open list on failure too.
  const bool ok = doc.root.name == L"Window" ? ReadWindow(doc.root, ctx, parent, root)
                                             : BuildControl(doc.root, ctx, parent, root);
  open_files_.pop_back();
  return ok;
}

bool DialogBuilder::ReadWindow(const MarkupNode& node, const Context& ctx, Control* parent,
                               std::unique_ptr<Control>* root) {
  // Only the outermost file's window settings count; included windows lend
  // their fonts, defaults, styles and controls.
  if (ctx.depth == 0) ReadWindowAttributes(node, ctx);
  // Settings are read before any control, so a style may stand below the control that uses it.
  // Those of an included window arrive only when the include is built in the second loop, and so
  // reach just the controls built after it.
  for (const MarkupNode& child : node.children) {
    bool ok = true;
    if (child.name == L"Font") ok = ReadFont(child, ctx);
    else if (child.name == L"Default") ok = ReadNamedAttributes(child, ctx, defaults_);
    else if (child.name == L"Style") ok = ReadNamedAttributes(child, ctx, styles_);
    if (!ok) return false;
  }
  for (const MarkupNode& child : node.children) {
    if (IsSettingsElement(child.name)) continue;
    if (parent == nullptr && root != nullptr && *root) return Fail(ctx, child.line, L"a window has one root control");
    if (!BuildControl(child, ctx, parent, root)) return false;
  }
  return true;
}

void DialogBuilder::ReadWindowAttributes(const MarkupNode& node, const Context& ctx) {
  WindowSettings& s = result_.settings;
  for (const auto& attribute : node.attributes) {
    const std::wstring& name = attribute.first;
    const std::wstring& value = attribute.second;
    // Stays false for an unknown name as for a bad value, so both end in the same warning and the
    // setting keeps what it had.
    bool ok = false;
    // Each stores the parsed value and notes success.
    const auto take = [&ok](auto& out, const auto& parsed) {
      if (!parsed) return;
      out = *parsed;
      ok = true;
    };
    const auto size = [&](Size& out) { take(out, attr::ParseSize(value)); };
    const auto rect = [&](Rect& out) { take(out, attr::ParseRect(value)); };
    const auto colour = [&](Argb& out) { take(out, attr::ParseColor(value)); };
    const auto number = [&](int& out, int lo, int hi) {
      const auto v = attr::ParseInt(value);
      // Out of range is turned into no value: a darkness of 256 is ignored, not clamped to 255.
      take(out, v && *v >= lo && *v <= hi ? v : std::nullopt);
    };
    if (name == L"size") size(s.size);
    else if (name == L"caption") rect(s.caption);
    else if (name == L"sizebox") rect(s.sizebox);
    else if (name == L"roundcorner") size(s.roundcorner);
    else if (name == L"mininfo") size(s.mininfo);
    else if (name == L"maxinfo") size(s.maxinfo);
    else if (name == L"showshadow") take(s.shadow.show, attr::ParseBool(value));
    else if (name == L"shadowdarkness") number(s.shadow.darkness, 0, 255);
    else if (name == L"shadowsharpness") number(s.shadow.sharpness, 0, 255);
    else if (name == L"shadowcolor") colour(s.shadow.colour);
    else if (name == L"shadowsize") number(s.shadow.size, 0, 255);
    else if (name == L"defaulttextcolor") colour(s.default_text_color);
    else if (name == L"disabledfontcolor") colour(s.default_disabled_color);
    else if (name == L"linkfontcolor") colour(s.default_link_color);
    else if (name == L"linkhoverfontcolor") colour(s.default_link_hover_color);
    if (!ok) Warn(ctx, node.line, L"window attribute " + name + L"=\"" + value + L"\" ignored");
  }
}

bool DialogBuilder::ReadFont(const MarkupNode& node, const Context& ctx) {
  FontDef font;
  // A font without an id takes the one after the last font read: after id 3 comes 4. The count
  // runs on through included files.
  int id = next_font_;
  bool is_default = false;
  for (const auto& [name, value] : node.attributes) {
    bool ok = true;
    if (name == L"id") {
      const auto v = attr::ParseInt(value);
      ok = v && *v >= 0 && *v < 256;
      if (ok) id = *v;
    } else if (name == L"name") {
      font.name = value;
    } else if (name == L"size") {
      const auto v = attr::ParseInt(value);
      ok = v && *v > 0 && *v < 1000;
      if (ok) font.size = *v;
    } else if (name == L"bold" || name == L"underline" || name == L"italic" || name == L"default") {
      const auto v = attr::ParseBool(value);
      ok = v.has_value();
      if (ok) (name == L"bold" ? font.bold : name == L"underline" ? font.underline
                               : name == L"italic"                 ? font.italic
                                                                   : is_default) = *v;
    } else {
      ok = false;
    }
    if (!ok) return Fail(ctx, node.line, L"bad font attribute " + name + L"=\"" + value + L"\"");
  }
  auto& fonts = result_.settings.fonts;
  // Skipped ids are filled with default fonts: a first font with id 5 makes a list of 6. A
  // repeated id replaces the earlier font.
  if (static_cast<int>(fonts.size()) <= id) fonts.resize(static_cast<size_t>(id) + 1);
  fonts[static_cast<size_t>(id)] = font;
  if (is_default) result_.settings.default_font = id;
  next_font_ = id + 1;
  return true;
}

bool DialogBuilder::ReadNamedAttributes(const MarkupNode& node, const Context& ctx,
                                        std::map<std::wstring, Attributes>& into) {
  const std::wstring* key = node.Attribute(L"name");
  if (key == nullptr || key->empty()) return Fail(ctx, node.line, L"<" + node.name + L"> without a name");
  Attributes attributes;
  for (const auto& [name, value] : node.attributes) {
    if (name == L"name") continue;
    if (name == L"value") {
      // Pairs are spliced in where value stands, since the order of the list is the order in which
      // they are set.
      for (auto& pair : attr::ParseAttributeList(value)) attributes.push_back(std::move(pair));
    } else {
      attributes.emplace_back(name, value);
    }
  }
  // A later entry of the same name replaces the earlier one whole; the two are not merged.
  into[*key] = std::move(attributes);
  return true;
}

std::unique_ptr<Control> DialogBuilder::CreateControl(const std::wstring& element) {
  if (callback_ != nullptr) {
    // The callback is asked first, so it can also replace the built-in elements; null falls
    // through to them.
    if (auto own = callback_->CreateControl(element)) return own;
  }
  if (element == L"Control") return std::make_unique<Control>();
  if (element == L"Container") return std::make_unique<Container>();
  if (element == L"VerticalLayout") return std::make_unique<VerticalLayout>();
  if (element == L"HorizontalLayout") return std::make_unique<HorizontalLayout>();
  if (element == L"TabLayout") return std::make_unique<TabLayout>();
  if (element == L"Label") return std::make_unique<CLabelUI>();
  if (element == L"Text") return std::make_unique<Text>();
  if (element == L"Button") return std::make_unique<Button>();
  if (element == L"Option" || element == L"CheckBox") return std::make_unique<Option>();
  if (element == L"Edit") return std::make_unique<Edit>();
  if (element == L"RichEdit") return std::make_unique<RichEdit>();
  if (element == L"Progress") return std::make_unique<Progress>();
  return nullptr;
}

bool DialogBuilder::BuildControl(const MarkupNode& node, const Context& ctx, Control* parent,
                                 std::unique_ptr<Control>* root) {
  if (node.name == L"Include") {
    const std::wstring* source = node.Attribute(L"source");
    if (source == nullptr || source->empty()) return Fail(ctx, node.line, L"<Include> without a source");
    // The include itself leaves no control: what the file holds takes its place under the same
    // parent or root.
    return BuildFile(attr::NormalizeSkinPath(*source), ctx.depth + 1, parent, root);
  }
  if (IsSettingsElement(node.name)) return Fail(ctx, node.line, L"<" + node.name + L"> outside <Window>");
  auto control = CreateControl(node.name);
  if (!control) return Fail(ctx, node.line, L"unknown element <" + node.name + L">");

  // Class defaults, then the shared style, then the element's own attributes.
  if (auto it = defaults_.find(node.name); it != defaults_.end()) Apply(*control, it->second, ctx, node.line);
  if (auto* rich = dynamic_cast<RichEdit*>(control.get())) {
    if (auto it = defaults_.find(kScrollBarDefaults); it != defaults_.end()) {
      for (const auto& [name, value] : it->second) {
        if (!rich->VerticalScrollBar().SetAttribute(name, value)) {
          Warn(ctx, node.line, L"scroll bar attribute " + name + L" ignored");
        }
      }
    }
  }
  // The element's own attributes are held back until all styles are applied, so in width="80"
  // style="wide" the 80 is set last although it is written first.
  Attributes own;
  for (const auto& [name, value] : node.attributes) {
    if (name != L"style") {
      own.emplace_back(name, value);
      continue;
    }
    const auto it = styles_.find(value);
    if (it == styles_.end()) return Fail(ctx, node.line, L"unknown style \"" + value + L"\"");
    Apply(*control, it->second, ctx, node.line);
  }
  Apply(*control, own, ctx, node.line);

  // Ownership moves on below, but the control stays at the same address, so this pointer still
  // serves for its children.
  Control* raw = control.get();
  if (parent != nullptr) {
    auto* container = dynamic_cast<Container*>(parent);
    if (container == nullptr) return Fail(ctx, node.line, L"<" + node.name + L"> inside a control that holds none");
    container->Add(std::move(control));
  } else if (root != nullptr && !*root) {
    *root = std::move(control);
  } else {
    return Fail(ctx, node.line, L"a layout has one root control");
  }
  if (!BuildChildren(node, ctx, raw)) return false;
  // Attributes were set before the children existed, so the selection is applied once the pages
  // are in.
  if (auto* tab = dynamic_cast<TabLayout*>(raw)) tab->ApplySelection();
  return true;
}

bool DialogBuilder::BuildChildren(const MarkupNode& node, const Context& ctx, Control* parent) {
  for (const MarkupNode& child : node.children) {
    if (!BuildControl(child, ctx, parent, nullptr)) return false;
  }
  return true;
}

// The line reported is that of the element, even when the attribute comes from a style or default
// written elsewhere.
void DialogBuilder::Apply(Control& control, const Attributes& attributes, const Context& ctx, int line) {
  for (const auto& [name, value] : attributes) {
    if (!control.SetAttribute(name, value)) {
      Warn(ctx, line, std::wstring(control.GetClass()) + L" attribute " + name + L"=\"" + value + L"\" ignored");
    }
  }
}

bool DialogBuilder::Fail(const Context& ctx, int line, const std::wstring& what) {
  if (result_.error.empty()) {
    result_.error = ctx.file + (line > 0 ? L":" + std::to_wstring(line) : std::wstring()) + L": " + what;
  }
  return false;
}

void DialogBuilder::Warn(const Context& ctx, int line, const std::wstring& what) {
  result_.warnings.push_back(ctx.file + L":" + std::to_wstring(line) + L": " + what);
}

}  // namespace kit
