// Pre-scan (UTF-8, depth) and a SAX builder that refuses duplicate keys.
#include "engine/data/JsonText.h"

#include <vector>

#include "engine/core/Utf8.h"
#include "engine/data/JsonPointer.h"

namespace engine {
namespace {

// Line and column (1-based, columns in characters) of byte offset `offset`.
void LineColumn(std::string_view text, size_t offset, int& line, int& column) {
    // An offset past the end is cut to the text size, so an error at the end of input lands just
    // after the last character.
    if (offset > text.size()) offset = text.size();
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;  // continuation bytes do not start a character
        }
    }
}

// Checks encoding and nesting in one pass; sets `bad` to the offending byte offset.
bool PreScan(std::string_view t, size_t& bad, std::string& message) {
    // Brackets count only outside strings, and an escaped quote must not end a string: the string
    // "a\"[" adds nothing to the depth.
    bool inString = false, escape = false;
    int depth = 0;
    for (size_t i = 0; i < t.size();) {
        const size_t n = Utf8Length(t, i);
        if (n == 0) {
            bad = i;
            static const char* hex = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(t[i]);
            message = std::string("not valid UTF-8 (byte 0x") + hex[b >> 4] + hex[b & 15] +
                      "); content files must be saved as UTF-8";
            return false;
        }
        // Quotes, backslashes and brackets are single bytes in UTF-8, so longer characters are
        // stepped over whole.
        if (n == 1) {
            const char c = t[i];
            if (inString) {
                if (escape) {
                    escape = false;
                } else if (c == '\\') {
                    escape = true;
                } else if (c == '"') {
                    inString = false;
                }
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > JsonText::kMaxDepth) {
                    bad = i;
                    message = "nested deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
                    return false;
                }
            } else if ((c == ']' || c == '}') && depth > 0) {
                --depth;
            }
        }
        i += n;
    }
    return true;
}

std::string CleanMessage(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error
    // ..."
    if (!what.empty() && what.front() == '[') {
        const size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    if (what.rfind("parse error", 0) == 0) {
        const size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    constexpr size_t kMax = 200;
    if (what.size() > kMax) {
        size_t cut = kMax;
        // what[cut] is the first byte dropped. If it continues a character, the cut moves back to
        // that character's first byte, so a two-byte character on bytes 199 and 200 goes entirely.
        while (cut > 0 && (static_cast<unsigned char>(what[cut]) & 0xC0) == 0x80)
            --cut;  // whole characters
        what = what.substr(0, cut) + "...";
    }
    return what;
}

// Receives the parser's events and builds the document in root_, with frames_ as the stack of open
// containers. Returning false from an event stops the parse, which is how a repeated key ends it.
// The frames can hold raw pointers because an open container is the last element of its parent,
// and the parent takes no new element until it has closed.
class Builder final : public nlohmann::json_sax<Json> {
public:
    explicit Builder(Json& root) : root_(root) {}

    bool null() override { return Add(nullptr); }
    bool boolean(bool v) override { return Add(v); }
    bool number_integer(number_integer_t v) override { return Add(v); }
    bool number_unsigned(number_unsigned_t v) override { return Add(v); }
    bool number_float(number_float_t v, const string_t&) override { return Add(v); }
    bool string(string_t& v) override { return Add(std::move(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        Json* v = Place(Json::object());
        frames_.push_back({v, {}});
        return true;
    }
    bool key(string_t& k) override {
        Frame& f = frames_.back();
        if (f.value->contains(k)) {
            duplicate_ = true;
            // In {"a":[{"b":1,"b":2}]} PointerOfTop gives "/a/0", and the result is "/a/0/b".
            duplicatePointer_ = JsonPointer::Key(PointerOfTop(), k);
            return false;
        }
        f.key = k;
        // The entry is created as null, and target_ points at it until Place fills it. A nested
        // object moves target_, but by then the outer value is in place.
        target_ = &(*f.value)[k];
        return true;
    }
    bool end_object() override {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Json* v = Place(Json::array());
        frames_.push_back({v, {}});
        return true;
    }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    // Keeps the error instead of throwing, so Parse can turn the byte position into a line and
    // column.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        errorPosition_ = position;
        errorMessage_ = CleanMessage(ex.what());
        return false;
    }

    bool duplicate_ = false;
    std::string duplicatePointer_;
    size_t errorPosition_ = 0;
    std::string errorMessage_;

private:
    struct Frame {
        Json* value;
        std::string key;  // objects: the key being filled
    };

    // Puts a value where the document is being filled and returns its address there, which the
    // start events push as a frame: the root when nothing is open, the end of an open array, or
    // the entry that key made.
    Json* Place(Json v) {
        if (frames_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json* top = frames_.back().value;
        if (top->is_array()) {
            top->push_back(std::move(v));
            return &top->back();
        }
        *target_ = std::move(v);
        return target_;
    }
    bool Add(Json v) {
        Place(std::move(v));
        return true;
    }
    std::string PointerOfTop() const {
        std::string p;
        // The top frame is left out because its own key or index is recorded in its parent. An
        // array's current index is its size less one.
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            p = f.value->is_array() ? JsonPointer::Index(p, f.value->size() - 1) : JsonPointer::Key(p, f.key);
        }
        return p;
    }

    Json& root_;
    std::vector<Frame> frames_;
    Json* target_ = nullptr;
};

}  // namespace

// The pre-scan comes first, so the parser sees valid UTF-8 of bounded depth. `out` is written only
// on success.
bool JsonText::Parse(std::string_view text, const std::string& file, Json& out, ContentError& error) {
    error = ContentError{};
    error.file = file;
    size_t bad = 0;
    std::string message;
    if (!PreScan(text, bad, message)) {
        LineColumn(text, bad, error.line, error.column);
        error.message = message;
        return false;
    }
    Json root;
    Builder builder(root);
    bool ok = false;
    try {
        // The last two arguments make trailing text after the document an error and refuse
        // comments.
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true,
                             false);
    } catch (const std::exception& e) {
        builder.errorMessage_ = CleanMessage(e.what());
        ok = false;
    }
    // Tested before ok, since a repeated key also makes the parse return false, but with no parser
    // message.
    if (builder.duplicate_) {
        error.pointer = builder.duplicatePointer_;
        error.hasPointer = true;
        error.message = "duplicate key; each key may appear once";
        return false;
    }
    if (!ok) {
        // The position counts the bytes read, including the offending one, so the offset is one
        // less.
        LineColumn(text, builder.errorPosition_ > 0 ? builder.errorPosition_ - 1 : 0, error.line,
                   error.column);
        error.message =
            "invalid JSON: " + (builder.errorMessage_.empty() ? "cannot parse" : builder.errorMessage_);
        return false;
    }
    out = std::move(root);
    return true;
}

std::string JsonText::CleanError(const char* what) {
    return CleanMessage(what);
}

std::optional<int64_t> JsonText::Whole(const Json& v, int64_t min, int64_t max) {
    // Unsigned values count as integers here; 3.0 is a float and is refused.
    if (!v.is_number_integer()) return std::nullopt;
    // Without this test 18446744073709551615 would convert to -1 and could pass the range.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    const auto i = v.get<int64_t>();
    if (i < min || i > max) return std::nullopt;
    return i;
}

std::string JsonText::Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) {
                size_t cut = 40;
                while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
                    --cut;
                s = s.substr(0, cut) + "...";
            }
            // dump adds quotes and escapes. It throws on broken UTF-8, so the cut above has to
            // keep characters whole.
            return Json(s).dump();
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return v.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

}  // namespace engine
