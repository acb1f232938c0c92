// Parsing of UI event calls.
#include "engine/ui/UiCall.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// Turns one line of binding text into a UiCall by peeling it from the outside in: the object path
// before the arrow, then the argument in parentheses, then the split of what is left at its last
// dot. Parse drives the helpers and fills a local UiCall, which reaches the caller's `out` only
// after the last check, so a failed parse leaves `out` as it was. Failures return false with a
// reason in `error`. Only the form is judged here; whether the type or method exists is not looked
// up.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The casts to unsigned char matter: the cctype functions are undefined for negative char values,
// which bytes above 127 can be.
bool IsIdentifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Checks each piece between dots as an identifier. "Vantrel.Kosmara.TravelWarp" passes in three
// rounds, while "A..B" or "A." fails on an empty piece.
bool IsTypeName(std::string_view s) {
    while (true) {
        const size_t dot = s.find('.');
        if (!IsIdentifier(s.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        s.remove_prefix(dot + 1);
    }
}

// The order of the tests decides the type: the fixed words, then quotes, then int, then float. So
// "3" is an int, "3.0" and "3f" are floats and "'3'" is a string.
bool ParseArgument(std::string_view a, UiCall& out, std::string& error) {
    if (a.empty()) {
        out.argKind = UiCall::ArgKind::None;
        return true;
    }
    if (a == "$value") {
        out.argKind = UiCall::ArgKind::Value;
        return true;
    }
    if (a == "true" || a == "false") {
        out.argKind = UiCall::ArgKind::Bool;
        out.argument = a == "true";
        return true;
    }
    if (a.front() == '\'' || a.front() == '"') {
        // The size test catches a lone quote, which would otherwise count as its own closing
        // quote.
        if (a.size() < 2 || a.back() != a.front()) {
            error = "the string argument has no closing quote";
            return false;
        }
        out.argKind = UiCall::ArgKind::String;
        out.argument = std::string(a.substr(1, a.size() - 2));
        return true;
    }
    const char* begin = a.data();
    const char* end = a.data() + a.size();
    const char* numBegin = begin + (a.front() == '+' ? 1 : 0);  // from_chars takes no '+'
    // Parsed in 64 bits so that a value such as 3000000000 is read whole and refused with a range
    // message instead of quietly becoming a float.
    int64_t i = 0;
    auto ri = std::from_chars(numBegin, end, i);
    // The whole text must be consumed. For "0.5" from_chars reads the 0 and stops at the dot, so
    // the text goes on to the float test.
    if (ri.ec == std::errc() && ri.ptr == end) {
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            error = "the int argument " + std::string(a) + " does not fit 32 bits";
            return false;
        }
        out.argKind = UiCall::ArgKind::Int;
        out.argument = static_cast<int>(i);
        return true;
    }
    std::string_view f = a;
    if (f.back() == 'f' || f.back() == 'F') f.remove_suffix(1);
    const char* fEnd = f.data() + f.size();
    float v = 0;
    auto rf = std::from_chars(numBegin, fEnd, v, std::chars_format::general);
    // from_chars also accepts "nan" and "infinity"; isfinite keeps them out.
    if (!f.empty() && rf.ec == std::errc() && rf.ptr == fEnd && std::isfinite(v)) {
        out.argKind = UiCall::ArgKind::Float;
        out.argument = v;
        return true;
    }
    error =
        "the argument " + std::string(a) + " is not an int, a float, true/false, a quoted string or $value";
    return false;
}

}  // namespace

bool UiCall::Parse(std::string_view text, UiCall& out, std::string& error) {
    UiCall c;
    c.text = std::string(text);
    std::string_view s = Trim(text);
    if (s.empty()) {
        error = "the call is empty";
        return false;
    }
    // The target ends at the first "->" before any quote, so string arguments may contain it.
    const size_t quote = s.find_first_of("'\"");
    const size_t arrow = s.substr(0, quote).find("->");
    if (arrow != std::string_view::npos) {
        c.objectPath = std::string(Trim(s.substr(0, arrow)));
        s = Trim(s.substr(arrow + 2));
        if (c.objectPath.empty()) {
            error = "there is no object path before \"->\"";
            return false;
        }
    }
    std::string_view callee = s;
    const size_t paren = s.find('(');
    if (paren != std::string_view::npos) {
        if (s.back() != ')') {
            error = "expected \")\" at the end";
            return false;
        }
        callee = Trim(s.substr(0, paren));
        // The count drops both parentheses: "GameUI.SetMode(2)" has 17 characters with "(" at 14,
        // so one character is taken from 15, "2". Empty parentheses give an empty argument, which
        // is ArgKind::None.
        if (!ParseArgument(Trim(s.substr(paren + 1, s.size() - paren - 2)), c, error)) return false;
    }
    const size_t dot = callee.rfind('.');
    if (dot != std::string_view::npos) {
        c.typeName = std::string(callee.substr(0, dot));
        c.method = std::string(callee.substr(dot + 1));
        if (!IsTypeName(c.typeName)) {
            error = "\"" + c.typeName + "\" is not a type name";
            return false;
        }
    } else {
        c.method = std::string(callee);
    }
    if (!IsIdentifier(c.method)) {
        error = "\"" + c.method + "\" is not a method name";
        return false;
    }
    // A parsed call therefore has an object path, a type name or both. UiEvent::Invoke relies on
    // this when it dereferences the type of a call without a path.
    if (c.objectPath.empty() && c.typeName.empty()) {
        error =
            "the call names no target: write Type.Method() for the first Type in the scene, or "
            "path -> Method() for an object";
        return false;
    }
    out = std::move(c);
    return true;
}

}  // namespace engine
