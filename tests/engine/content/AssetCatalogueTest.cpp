// Asset files: entries by type and name, references between assets, and all-or-nothing files.
#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using namespace content_test;
using Files = std::vector<std::pair<std::string, std::string>>;

namespace {

// Feeds small JSON files, written inline as path and text pairs, to an asset catalogue and checks
// the errors returned and the assets kept. Add takes a whole batch of files and returns its errors
// instead of throwing; Match and All then look up what got in. Errors are turned into text and
// compared in full, so wording, JSON path and order are all part of what is tested. A change to a
// message has to be made here too.
class AssetCatalogueTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this registration runs several times in one
    // process and has to tolerate being repeated.
    AssetCatalogueTest() { RegisterContentTestTypes(); }
    // Turns errors into plain strings, so a whole list can be compared at once and a mismatch
    // prints readable text.
    static std::vector<std::string> Lines(const std::vector<ContentError>& errors) {
        std::vector<std::string> out;
        for (const auto& e : errors)
            out.push_back(e.ToString());
        return out;
    }
    AssetCatalogue catalogue;
};

TEST_F(AssetCatalogueTest, ReferencesReachAcrossFiles) {
    // The material's file comes before the texture's in the batch, so the reference can't be
    // resolved by reading the files strictly in order.
    auto errors = catalogue.Add(
        {{"assets/m.json", R"([{"type": "ContentMaterial", "name": "M", "mainTexture": {"asset": "T"}}])"},
         {"assets/t.json", R"([{"type": "ContentTexture", "name": "T", "width": 8}])"}});
    // The message is evaluated only when the check fails, which means there is at least one error
    // and index 0 exists.
    EXPECT_TRUE(errors.empty()) << Lines(errors)[0];
    auto m = catalogue.Match("M", ContentMaterial::StaticType());
    ASSERT_EQ(m.size(), 1u);
    // The cast is valid because Match was asked for ContentMaterial. Reading width 8 through the
    // field shows that it points to the texture from the other file.
    EXPECT_EQ(static_cast<ContentMaterial*>(m[0])->mainTexture->width, 8);
}

TEST_F(AssetCatalogueTest, AFileWithErrorsAddsNothingAndFilesThatNeedItFailToo) {
    // One wrong width in a.json costs that file both of its textures, including the valid Good.
    // With Bad gone, the reference in b.json has no target, so that file fails as well. Only
    // c.json, which depends on neither, gets in.
    auto errors = catalogue.Add({
        {"assets/a.json",
         R"([{"type": "ContentTexture", "name": "Good"}, {"type": "ContentTexture", "name": "Bad", "width": "wide"}])"},
        {"assets/b.json",
         R"([{"type": "ContentMaterial", "name": "NeedsBad", "mainTexture": {"asset": "Bad"}}])"},
        {"assets/c.json", R"([{"type": "ContentTexture", "name": "Fine"}])"},
    });
    // Entry numbers in the paths count from 0, so /1/width is the width of the second entry, Bad.
    EXPECT_EQ(Lines(errors),
              (std::vector<std::string>{
                  "assets/a.json: /1/width: expected a whole number, got \"wide\"",
                  "assets/b.json: /0/mainTexture/asset: no ContentTexture asset named 'Bad'"}));
    EXPECT_TRUE(catalogue.Match("Good", ContentTexture::StaticType()).empty());
    EXPECT_TRUE(catalogue.Match("NeedsBad", ContentMaterial::StaticType()).empty());
    EXPECT_EQ(catalogue.Match("Fine", ContentTexture::StaticType()).size(), 1u);
    EXPECT_EQ(catalogue.size(), 1u);
}

TEST_F(AssetCatalogueTest, EntryRules) {
    // Each pair is a file's text and the single error it must give. Content errors carry a path
    // into the JSON, with (root) for the document itself. Syntax errors carry line and column
    // counted from 1: in the last text the stray ] is the 41st character, hence 1:41.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"type": "ContentTexture"})",
         "assets/x.json: (root): an asset file holds a list of assets [{\"type\": ..., \"name\": ...}], got "
         "an object"},
        {R"([{"name": "A"}])", "assets/x.json: /0: an asset needs \"type\": its type name"},
        {R"([{"type": "ContentTexture"}])", "assets/x.json: /0: an asset needs \"name\": a non-empty name"},
        {R"([{"type": "ContentBody", "name": "A"}])",
         "assets/x.json: /0/type: unknown asset type 'ContentBody'"},
        {R"([{"type": "ContentTexture", "name": "A", "depth": 3}])",
         "assets/x.json: /0/depth: unknown field of ContentTexture; its fields are width, height"},
        {R"([{"type": "ContentMaterial", "name": "A", "mainTexture": {"template": "X"}}])",
         "assets/x.json: /0/mainTexture: this field holds a ContentTexture asset; write {\"asset\": name}"},
        {R"([{"type": "ContentTexture", "name": "A"}, {"type": "ContentTexture", "name": "A"}])",
         "assets/x.json: /1: a ContentTexture named 'A' is already in assets/x.json"},
        {"[{\"type\": \"ContentTexture\", \"name\": \"A\",]",
         "assets/x.json:1:41: invalid JSON: syntax error while "
         "parsing object key - unexpected ']'; expected string literal"},
    };
    for (const auto& [text, error] : cases) {
        // A new catalogue for each case, so the name A, used in several texts, can't clash with an
        // earlier one.
        AssetCatalogue c;
        EXPECT_EQ(Lines(c.Add({{"assets/x.json", text}})), (std::vector<std::string>{error})) << text;
        // In the duplicate case the first A is valid by itself, yet it is dropped with the rest of
        // its file.
        EXPECT_EQ(c.size(), 0u) << text;
    }
}

TEST_F(AssetCatalogueTest, OneNameMayServeSeveralTypes) {
    // Names have to be unique only within one type, so a texture and a material may both be called
    // Rock.
    auto errors = catalogue.Add({{"assets/x.json", R"([{"type": "ContentTexture", "name": "Rock"},
                                                       {"type": "ContentMaterial", "name": "Rock"}])"}});
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(catalogue.Match("Rock", ContentTexture::StaticType()).size(), 1u);
    // Asking for the base type finds assets of the derived types too, so both Rocks match.
    EXPECT_EQ(catalogue.Match("Rock", Asset::StaticType()).size(),
              2u);  // a field of the base type: ambiguous
    EXPECT_EQ(catalogue.All(ContentTexture::StaticType()).size(), 1u);
}

}  // namespace
