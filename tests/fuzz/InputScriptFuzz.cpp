// Fuzz target: arbitrary bytes as an input script. Parsing never crashes; a refusal is one line naming
// the file; and whatever parses writes out and parses back to the same script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/InputScript.h"

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "input script fuzz: %s\n---\n%s\n---\n", what.c_str(), text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kosmara::app::InputScript;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = InputScript::Parse(text, "fuzz.json", error);
    if (!script) {
        if (error.rfind("fuzz.json: ", 0) != 0) Fail("an error without the file name: " + error, text);
        if (error.find('\n') != std::string::npos) Fail("an error of more than one line: " + error, text);
        return 0;
    }
    const std::string written = script->ToJson();
    auto again = InputScript::Parse(written, "written.json", error);
    if (!again) Fail("a written script does not parse: " + error, written);
    if (again->ToJson() != written) Fail("a written script does not read back the same", written);
    return 0;
}
