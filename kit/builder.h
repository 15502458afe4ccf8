// Builds a control tree and the window's settings from a layout file of the
// skin. A layout file holds either <Window> (settings, <Font>, <Default>,
// <Style> and one root control) or a control tree alone (for <Include>).
// See README.md for the syntax.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/control.h"
#include "kit/markup.h"
#include "kit/skin_source.h"
#include "kit/window_settings.h"

namespace kit {

// Lets the application supply control classes of its own: asked first for
// each element; null leaves the element to the kit's own classes.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual std::unique_ptr<Control> CreateControl(std::wstring_view class_name) = 0;
};

struct BuildResult {
  std::unique_ptr<Control> root;  // null when the build failed
  WindowSettings settings;
  std::wstring error;             // why it failed: file, line and what
  std::vector<std::wstring> warnings;  // ignored attributes, with file and line

  bool ok() const { return root != nullptr; }
};

// Includes may nest this deep, and one build may include this many files
// in all; a file may not include itself, directly or through others.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxIncludes = 256;

class DialogBuilder {
 public:
  explicit DialogBuilder(SkinSource& skin) : skin_(skin) {}

  BuildResult Build(std::wstring_view skin_file, IDialogBuilderCallback* callback = nullptr);

 private:
  using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

  struct Context {
    std::wstring file;
    int depth = 0;
  };

  bool BuildFile(const std::wstring& file, int depth, Control* parent, std::unique_ptr<Control>* root);
  bool ReadWindow(const MarkupNode& node, const Context& ctx, Control* parent, std::unique_ptr<Control>* root);
  void ReadWindowAttributes(const MarkupNode& node, const Context& ctx);
  bool ReadFont(const MarkupNode& node, const Context& ctx);
  bool ReadNamedAttributes(const MarkupNode& node, const Context& ctx, std::map<std::wstring, Attributes>& into);
  // Builds one control element (and its subtree); adds it to parent or makes it the root.
  bool BuildControl(const MarkupNode& node, const Context& ctx, Control* parent, std::unique_ptr<Control>* root);
  bool BuildChildren(const MarkupNode& node, const Context& ctx, Control* parent);
  std::unique_ptr<Control> CreateControl(const std::wstring& element);
  void Apply(Control& control, const Attributes& attributes, const Context& ctx, int line);
  bool Fail(const Context& ctx, int line, const std::wstring& what);
  void Warn(const Context& ctx, int line, const std::wstring& what);

  SkinSource& skin_;
  IDialogBuilderCallback* callback_ = nullptr;
  BuildResult result_;
  std::map<std::wstring, Attributes> defaults_;  // by element name
  std::map<std::wstring, Attributes> styles_;    // by style name
  int next_font_ = 0;
  std::vector<std::wstring> open_files_;  // the include chain being built
  int includes_ = 0;
};

}  // namespace kit
