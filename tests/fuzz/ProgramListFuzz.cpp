// Fuzz target: arbitrary bytes as shaders/programs.json beside the shipped shader sources, read the way
// the viewer's program library and the content check read it. Reading never crashes or throws; a
// refusal is one located line naming the file; and a list that reads is whole: the default and every
// shader name a listed program, each program's sources readable and its values the document's own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/ProgramList.h"

namespace {

namespace fs = std::filesystem;
using engine::ProgramList;

[[noreturn]] void Fail(const std::string& what, const std::string& text) {
    std::fprintf(stderr, "program list fuzz: %s\n---\n%s\n---\n", what.c_str(), text.c_str());
    std::abort();
}

// A content folder whose shaders/ holds links to the shipped sources.
fs::path MakeRoot() {
    std::string pattern = (fs::temp_directory_path() / "kosmara-programs-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path root(pattern);
    fs::create_directories(root / "shaders");
    for (const auto& entry : fs::directory_iterator(fs::path(KOSMARA_FUZZ_SHADERS_DIR))) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".vert" || ext == ".frag")
            fs::create_symlink(entry.path(), root / "shaders" / entry.path().filename());
    }
    return root;
}

const ProgramList::Program* Find(const ProgramList& list, const std::string& name) {
    for (const ProgramList::Program& p : list.programs)
        if (p.name == name) return &p;
    return nullptr;
}

void CheckWhole(const ProgramList& list, const fs::path& root, const std::string& text) {
    if (list.programs.empty()) Fail("a list without programs read", text);
    if (!Find(list, list.fallback)) Fail("the default \"" + list.fallback + "\" is not listed", text);
    for (const auto& [shader, program] : list.shaders)
        if (!Find(list, program))
            Fail("shader \"" + shader + "\" draws with unlisted \"" + program + "\"", text);
    for (size_t i = 0; i < list.programs.size(); ++i) {
        const ProgramList::Program& p = list.programs[i];
        for (size_t j = 0; j < i; ++j)
            if (list.programs[j].name == p.name) Fail("program \"" + p.name + "\" listed twice", text);
        std::error_code ec;
        if (!fs::is_regular_file(root / "shaders" / (p.source + ".vert"), ec) ||
            !fs::is_regular_file(root / "shaders" / (p.source + ".frag"), ec))
            Fail("program \"" + p.name + "\" has no sources", text);
    }
    // Each value read is the document's own (a number must not wrap into range).
    const engine::Json doc = engine::Json::parse(text, nullptr, false);
    if (doc.is_discarded()) Fail("a list read from text that is not JSON", text);
    const engine::Json& programs = doc.at("programs");
    if (programs.size() != list.programs.size()) Fail("a program was dropped", text);
    for (size_t i = 0; i < programs.size(); ++i)
        if (programs[i].contains("queue") &&
            programs[i]["queue"].get<double>() != static_cast<double>(list.programs[i].queue))
            Fail("program " + std::to_string(i) + "'s queue reads as " +
                     std::to_string(list.programs[i].queue),
                 text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path root = MakeRoot();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(root / ProgramList::kFile, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
    engine::Result<ProgramList> list = ProgramList::Load(root);
    if (!list) {
        const std::string error = list.FirstError();
        if (error.rfind(std::string(ProgramList::kFile) + ":", 0) != 0)
            Fail("an error without the file name: " + error, text);
        if (error.find('\n') != std::string::npos) Fail("an error of more than one line: " + error, text);
        return 0;
    }
    CheckWhole(*list, root, text);
    return 0;
}
