/*
 * Reads the bytes in one forward pass. Parser keeps a position and a line number, which move
 * together through Advance, so a failure can report the line reached. A step that fails sets
 * error_ and returns false, and Run turns that into a result with an empty root. Markup is
 * recognised on ASCII bytes and the runs between are converted to wide text, which works because
 * multi-byte UTF-8 sequences contain no ASCII bytes. Open elements wait on an explicit stack until
 * their end tags arrive.
 */
#include "kit/markup.h"

#include <cstdint>
#include <optional>

#include "kit/utf8.h"

namespace kit {

// The pointer leads into attributes, so it holds only until that vector changes.
const std::wstring* MarkupNode::Attribute(std::wstring_view attribute) const {
  for (const auto& [n, v] : attributes) {
    if (n == attribute) return &v;
  }
  return nullptr;
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Works by exclusion, so bytes from 0x80 up count as name characters; ParseName then refuses names
// that are not valid UTF-8.
bool IsNameChar(char c) {
  return !IsSpace(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' &&
         c != '&' && c != '?' && c != '!';
}

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  MarkupResult Run() {
    MarkupResult result;
    // The byte order mark contains no newline, so setting pos_ directly leaves line_ correct.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!SkipMisc()) return Fail(result);
    if (AtEnd() || s_[pos_] != '<') {
      error_ = L"expected the root element";
      return Fail(result);
    }
    if (!ParseDocumentElement(result.root)) return Fail(result);
    if (!SkipMisc()) return Fail(result);
    if (!AtEnd()) {
      error_ = L"content after the root element";
      return Fail(result);
    }
    result.ok = true;
    return result;
  }

 private:
  MarkupResult& Fail(MarkupResult& r) {
    r.ok = false;
    // When content follows the root element, the tree is already filled in, so it is emptied here.
    r.root = MarkupNode{};
    r.error = error_.empty() ? L"malformed document" : error_;
    r.error_line = line_;
    return r;
  }

  bool AtEnd() const { return pos_ >= s_.size(); }
  // substr throws for a start past the end. Advance stops at the size, so pos_ can at most equal
  // it, which gives an empty piece and no match.
  bool StartsWith(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }

  void Advance(size_t n) {
    for (size_t i = 0; i < n && pos_ < s_.size(); ++i, ++pos_) {
      // Only the newline counts, so a carriage return and newline pair is one line.
      if (s_[pos_] == '\n') ++line_;
    }
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(s_[pos_])) Advance(1);
  }
  // Moves past the next occurrence of end; false when there is none.
  bool SkipPast(std::string_view end, const wchar_t* what) {
    const size_t at = s_.find(end, pos_);
    if (at == std::string_view::npos) {
      error_ = std::wstring(L"unterminated ") + what;
      // Running to the end makes the error report the last line, where the search gave up.
      Advance(s_.size() - pos_);
      return false;
    }
    Advance(at + end.size() - pos_);
    return true;
  }

  // Blanks, comments, processing instructions and a doctype outside elements.
  bool SkipMisc() {
    while (true) {
      SkipSpace();
      if (StartsWith("<!--")) {
        if (!SkipPast("-->", L"comment")) return false;
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>", L"processing instruction")) return false;
      } else if (StartsWith("<!DOCTYPE")) {
        if (!SkipPast(">", L"doctype")) return false;
      } else {
        return true;
      }
    }
  }

  std::optional<std::wstring> Wide(std::string_view bytes) {
    auto w = WideFromUtf8(bytes);
    if (!w) error_ = L"malformed UTF-8";
    return w;
  }

  bool ParseName(std::wstring& name) {
    const size_t start = pos_;
    while (!AtEnd() && IsNameChar(s_[pos_])) Advance(1);
    if (pos_ == start) {
      error_ = L"expected a name";
      return false;
    }
    auto w = Wide(s_.substr(start, pos_ - start));
    if (!w) return false;
    name = std::move(*w);
    return true;
  }

  // Text with entities resolved, up to (not including) the stop character.
  bool ParseText(char stop, std::wstring& out) {
    // run marks the first byte not yet converted. For x, an entity and y, the x is flushed at the
    // ampersand, ParseEntity appends its character, and the y is flushed at the end.
    size_t run = pos_;
    auto flush = [&]() -> bool {
      if (pos_ == run) return true;
      auto w = Wide(s_.substr(run, pos_ - run));
      if (!w) return false;
      out += *w;
      return true;
    };
    while (!AtEnd() && s_[pos_] != stop) {
      if (stop != '<' && s_[pos_] == '<') {
        error_ = L"'<' in an attribute value";
        return false;
      }
      if (s_[pos_] != '&') {
        Advance(1);
        continue;
      }
      if (!flush()) return false;
      if (!ParseEntity(out)) return false;
      run = pos_;
    }
    // The end of input also ends the loop with success, so a caller that needs the stop character
    // must check for it.
    return flush();
  }

  bool ParseEntity(std::wstring& out) {
    const size_t semi = s_.find(';', pos_);
    // At most 11 characters may stand between ampersand and semicolon, so a stray ampersand does
    // not pair with a semicolon far away.
    if (semi == std::string_view::npos || semi - pos_ > 12) {
      error_ = L"unterminated entity";
      return false;
    }
    const std::string_view body = s_.substr(pos_ + 1, semi - pos_ - 1);
    struct Named {
      std::string_view name;
      wchar_t ch;
    };
    static constexpr Named kNamed[] = {{"lt", L'<'}, {"gt", L'>'}, {"amp", L'&'}, {"quot", L'"'}, {"apos", L'\''}};
    for (const auto& n : kNamed) {
      if (body == n.name) {
        out.push_back(n.ch);
        Advance(semi + 1 - pos_);
        return true;
      }
    }
    if (body.size() >= 2 && body[0] == '#') {
      const bool hex = body[1] == 'x' || body[1] == 'X';
      // For #x41 the digits are 41 and cp goes 4, then 4 * 16 + 1 = 65, the letter A; #65 reaches
      // the same value in base 10.
      const std::string_view digits = body.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      bool good = !digits.empty();
      for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) {
          good = false;
          break;
        }
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
        // Checked after every digit, so cp cannot overflow: the largest value carried on, times 16
        // plus 15, still fits in 32 bits.
        if (cp > 0x10FFFF) {
          good = false;
          break;
        }
      }
      // Zero and the surrogate range are refused, as a surrogate is not a character by itself.
      // They end in the unknown entity error below, like bad digits.
      if (good && cp != 0 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        AppendCodePoint(out, cp);
        Advance(semi + 1 - pos_);
        return true;
      }
    }
    error_ = L"unknown entity";
    return false;
  }

  // Start tag with attributes; sets self_closing.
  bool ParseStartTag(MarkupNode& node, bool& self_closing) {
    node.line = line_;
    Advance(1);  // '<'
    if (!ParseName(node.name)) return false;
    while (true) {
      // Remembered to tell whether SkipSpace moved. The tag's end is tested before that, so it
      // needs no blank in front, while a="1"b="2" is refused at b.
      const size_t before = pos_;
      SkipSpace();
      if (AtEnd()) {
        error_ = L"unexpected end of document in a tag";
        return false;
      }
      if (StartsWith("/>")) {
        Advance(2);
        self_closing = true;
        return true;
      }
      if (s_[pos_] == '>') {
        Advance(1);
        self_closing = false;
        return true;
      }
      if (pos_ == before) {
        error_ = L"expected a blank before an attribute";
        return false;
      }
      std::wstring name;
      if (!ParseName(name)) return false;
      SkipSpace();
      if (AtEnd() || s_[pos_] != '=') {
        error_ = L"expected '=' after an attribute name";
        return false;
      }
      Advance(1);
      SkipSpace();
      if (AtEnd() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
        error_ = L"attribute value must be quoted";
        return false;
      }
      // The opening quote becomes the stop character, so the other kind may appear inside the
      // value.
      const char quote = s_[pos_];
      Advance(1);
      std::wstring value;
      if (!ParseText(quote, value)) return false;
      if (AtEnd()) {
        error_ = L"unterminated attribute value";
        return false;
      }
      Advance(1);
      if (node.Attribute(name) != nullptr) {
        error_ = L"duplicate attribute " + name;
        return false;
      }
      node.attributes.emplace_back(std::move(name), std::move(value));
    }
  }

  // The root element and everything inside it, without recursion.
  bool ParseDocumentElement(MarkupNode& root) {
    // Holds the chain from the root to the innermost open element. A child joins its parent's
    // children only once it is complete.
    std::vector<MarkupNode> open;
    {
      MarkupNode node;
      bool self_closing = false;
      if (!ParseStartTag(node, self_closing)) return false;
      if (self_closing) {
        root = std::move(node);
        return true;
      }
      open.push_back(std::move(node));
    }
    while (true) {
      if (AtEnd()) {
        // back() is valid throughout the loop, because popping the root returns at once.
        error_ = L"unexpected end of document inside <" + open.back().name + L">";
        return false;
      }
      // The order of the tests matters: a comment also starts with the prefix of the unsupported
      // declarations, and each special form also starts with the '<' of a start tag.
      if (StartsWith("<!--")) {
        if (!SkipPast("-->", L"comment")) return false;
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>", L"processing instruction")) return false;
      } else if (StartsWith("</")) {
        Advance(2);
        std::wstring name;
        if (!ParseName(name)) return false;
        SkipSpace();
        if (AtEnd() || s_[pos_] != '>') {
          error_ = L"expected '>' after </" + name;
          return false;
        }
        Advance(1);
        if (name != open.back().name) {
          error_ = L"</" + name + L"> closes <" + open.back().name + L">";
          return false;
        }
        // Moved out before pop_back destroys the entry; the element beneath it is then the parent.
        MarkupNode done = std::move(open.back());
        open.pop_back();
        if (open.empty()) {
          root = std::move(done);
          return true;
        }
        open.back().children.push_back(std::move(done));
      } else if (StartsWith("<!")) {
        error_ = L"unsupported markup declaration";
        return false;
      } else if (s_[pos_] == '<') {
        MarkupNode node;
        bool self_closing = false;
        if (!ParseStartTag(node, self_closing)) return false;
        if (self_closing) {
          open.back().children.push_back(std::move(node));
        } else {
          // With 128 elements open, another one that needs an end tag is refused, which bounds the
          // stack.
          if (static_cast<int>(open.size()) >= kMaxMarkupDepth) {
            error_ = L"elements nested too deep";
            return false;
          }
          open.push_back(std::move(node));
        }
      } else {
        std::wstring text;
        // The current character is not '<' here, so ParseText either consumes something or fails,
        // and the loop cannot stall.
        if (!ParseText('<', text)) return false;
        // Pieces of blanks alone, such as indentation between tags, are dropped; other pieces keep
        // their outer blanks.
        if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) open.back().text += text;
      }
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
  std::wstring error_;
};

}  // namespace

// The parser only views the bytes while the result owns its strings, so utf8 need not outlive the
// call.
MarkupResult ParseMarkup(std::string_view utf8) { return Parser(utf8).Run(); }

}  // namespace kit
