// Reading a content JSON file: the file kind and size first, then the strict parse.
#include "engine/data/JsonFile.h"

#include <system_error>

#include "engine/core/TextFile.h"

namespace engine {

Result<Json> JsonFile::Parse(std::string_view text, const std::string& file) {
    Json doc;
    ContentError error;
    if (!JsonText::Parse(text, file, doc, error)) {
        // The settings files have always said "not valid JSON: ..." with the place at the end.
        const std::string invalid = "invalid JSON: ";
        if (error.line > 0 && error.message.rfind(invalid, 0) == 0) {
            error.message = "not valid JSON: " + error.message.substr(invalid.size()) + " (line " +
                            std::to_string(error.line) + ", column " + std::to_string(error.column) + ")";
            error.line = error.column = 0;
        }
        return error;
    }
    return doc;
}

bool JsonFile::Exists(const std::filesystem::path& root, const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(root / file, ec));
}

Result<Json> JsonFile::Read(const std::filesystem::path& root, const std::string& file) {
    TextFile::Result read = TextFile::Read((root / file).string(), kMaxBytes);
    if (!read.ok()) {
        ContentError e;
        e.file = file;
        e.message = read.status == TextFile::Status::Missing ? "no such file" : read.reason;
        return e;
    }
    return Parse(read.text, file);
}

}  // namespace engine
