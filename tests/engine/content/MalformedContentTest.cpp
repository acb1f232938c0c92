// Malformed content: each rule gives an exact error at an exact location, and the file loads nothing.
#include <gtest/gtest.h>

#include "engine/content/FieldReader.h"
#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace content_test;

namespace {

// Loads a table of malformed content texts, each as a template or a scene, and demands the
// complete list of error lines, wording and order included. The table is built once in Cases(),
// and the parameterized test gets only an index into it; the same index gives the test its
// readable name. Each text is loaded twice: the first load is checked for its errors and for
// having no roots, the second for leaving the number of live objects as it was.
struct Case {
    // Printed when a check fails and turned into the test's name, so it has to be non-empty and
    // still unique once each character other than a letter or digit has become '_': "a-b" and "a
    // b" would collide.
    const char* what;
    // An owned string, because some texts are put together at run time from Deep or ListOf and
    // would not outlive a plain pointer.
    std::string text;
    // After the file name comes a JSON pointer such as /components/0/mas when the fault lies in a
    // parsed document, or line:column when reading the text itself fails. In a pointer a '/'
    // inside a key is written ~1, so the key "Gun/Nose" shows as Gun~1Nose, and the document
    // itself shows as (root).
    std::vector<std::string> errors;  // every error, in order
    // Comes last and has a default, so an entry may leave it out and be read as a template; the
    // scene entries name it after their errors.
    ContentKind kind = ContentKind::Template;
};

// Deep(3) gives "[[[]]]". The brackets are balanced, so depth is the only thing wrong with the
// text, and the expected column 65 is the first bracket beyond the 64 allowed levels. The object
// case in the table is 5000 '{' without a key or an end, yet it expects the same error: the depth
// limit has to be reported ahead of the syntax error at column 2.
std::string Deep(int levels) {
    // Parentheses pick the constructor that takes a count and a character; braces would prefer the
    // one that takes a list of characters. `levels` must not be negative, since the cast would
    // turn it into an enormous count.
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

// "[0, 0, ..., 0]" with `n` elements.
std::string ListOf(size_t n) {
    // With n = 0 the loop adds nothing and the result is "[]", still valid JSON.
    std::string s = "[";
    // The separator goes in front of each element but the first, so no trailing comma can turn the
    // case into a syntax error: n = 3 gives "[0, 0, 0]". The table asks for kMaxListLength + 1
    // elements, the shortest list that is refused; its expected text spells out 10000 and 10001,
    // so a new limit needs a new text there too.
    for (size_t i = 0; i < n; ++i)
        s += i ? ", 0" : "0";
    return s + "]";
}

// The table is built on the first call, so it is ready whichever use comes first: the range of the
// suite, the name of a test or its body. Entries that use Prefab/Craft/Ship or Broken/Bad depend
// on templates the fixture's content provides, so renaming a part such as Gun/Muzzle there changes
// the errors expected here.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"unknown component type",
         R"({"name": "A", "components": [{"type": "Nope"}]})",
         {"resources/T.json: /components/0/type: unknown component type 'Nope'"}},
        {"unknown field",
         R"({"components": [{"type": "ContentBody", "mas": 1}]})",
         {"resources/T.json: /components/0/mas: unknown field of ContentBody; its fields are mass, drag"}},
        {"wrong value type",
         R"({"components": [{"type": "ContentBody"}, {"type": "ContentNeedy"}, {"type": "ContentProbe", "Speed": "fast"}]})",
         {"resources/T.json: /components/2/Speed: expected a number, got \"fast\""}},
        {"every error is reported",
         R"({"layer": 40, "components": [{"type": "ContentProbe", "count": 1.5, "flag": 1, "v3": [1, 2]}]})",
         {"resources/T.json: /layer: a layer is from 0 to 31, got 40",
          "resources/T.json: /components/0/count: expected a whole number, got 1.5",
          "resources/T.json: /components/0/flag: expected true or false, got 1",
          "resources/T.json: /components/0/v3: expected a list of 3 numbers [x, y, z], got a list"}},
        {"unknown enum name",
         R"({"components": [{"type": "ContentProbe", "mode": "FAST"}]})",
         {"resources/T.json: /components/0/mode: unknown value \"FAST\"; expected one of the names of "
          "content_test::ProbeMode (IDLE, RUN, LOAD_ON_DEMAND)"}},
        {"8-bit colour channel",
         R"({"components": [{"type": "ContentProbe", "tint32": [0, 256, 0]}]})",
         {"resources/T.json: /components/0/tint32/1: a channel of an 8-bit colour is from 0 to 255, got "
          "256"}},
        {"list element",
         R"({"components": [{"type": "ContentProbe", "points": [[1, 2, 3], [1, "x", 3]]}]})",
         {"resources/T.json: /components/0/points/1/1: expected a number, got \"x\""}},
        {"record: not an object, unknown key, wrong value inside",
         R"({"components": [{"type": "ContentProbe", "arm": 2, "arms": [{"reach": 1, "grip": 2}, {"reach": "far"}]}]})",
         {"resources/T.json: /components/0/arm: expected an object of the fields of ProbeArm {\"name\": "
          "value, "
          "...}, got 2",
          "resources/T.json: /components/0/arms/0/grip: unknown field of ProbeArm; its fields are reach, "
          "hand",
          "resources/T.json: /components/0/arms/1/reach: expected a number, got \"far\""}},
        {"a list longer than the limit",
         R"({"components": [{"type": "ContentProbe", "numbers": )" + ListOf(FieldReader::kMaxListLength + 1) +
             "}]}",
         {"resources/T.json: /components/0/numbers: a list has at most 10000 elements, got 10001"}},
        {"dangling reference",
         R"({"name": "A", "components": [{"type": "ContentProbe", "target": {"ref": "A/Missing"}}]})",
         {"resources/T.json: /components/0/target/ref: no object at 'A/Missing' in this file"}},
        {"reference without the root's name",
         R"({"name": "A", "components": [{"type": "ContentProbe", "target": {"ref": "B"}}], "children": [{"name": "B"}]})",
         {"resources/T.json: /components/0/target/ref: no object at 'B' in this file; paths start with the "
          "root's name: 'A/B'"}},
        {"ambiguous reference",
         R"({"name": "A", "components": [{"type": "ContentBody"}, {"type": "ContentBody"},
             {"type": "ContentProbe", "body": {"ref": "A"}}]})",
         {"resources/T.json: /components/2/body: ambiguous: 'A' has 2 ContentBody components; add \"index\" "
          "to "
          "choose one"}},
        {"reference to a missing component",
         R"({"name": "A", "components": [{"type": "ContentProbe", "body": {"ref": "A"}}]})",
         {"resources/T.json: /components/0/body: 'A' has no ContentBody"}},
        {"component of the wrong type",
         R"({"name": "A", "components": [{"type": "ContentProbe", "body": {"ref": "A", "component": "ContentProbe"}}]})",
         {"resources/T.json: /components/0/body/component: ContentProbe is not a ContentBody, which this "
          "field holds"}},
        {"index out of range",
         R"({"name": "A", "components": [{"type": "ContentProbe", "peer": {"ref": "A", "index": 1}}]})",
         {"resources/T.json: /components/0/peer/index: 'A' has 1 ContentProbe components, so no index 1"}},
        {"two forms in one reference",
         R"({"components": [{"type": "ContentProbe", "target": {"ref": "A", "template": "B"}}]})",
         {"resources/T.json: /components/0/target: a reference has only one of \"ref\", \"template\" or "
          "\"asset\""}},
        {"asset reference in an object field",
         R"({"components": [{"type": "ContentProbe", "target": {"asset": "Noise"}}]})",
         {"resources/T.json: /components/0/target: this field holds an object, not an asset"}},
        {"object reference in an asset field",
         R"({"components": [{"type": "ContentProbe", "texture": {"ref": "A"}}]})",
         {"resources/T.json: /components/0/texture: this field holds a ContentTexture asset; write "
          "{\"asset\": name}"}},
        {"missing asset",
         R"({"components": [{"type": "ContentProbe", "texture": {"asset": "Nope"}}]})",
         {"resources/T.json: /components/0/texture/asset: no ContentTexture asset named 'Nope' (assets are "
          "listed "
          "in content/assets/*.json)"}},
        {"duplicate object path",
         R"({"name": "A", "children": [{"name": "B"}, {"name": "C"}, {"name": "B"}]})",
         {"resources/T.json: /children/2: two objects have the path 'A/B'; give them different names"}},
        {"name with a slash",
         R"({"name": "A/B"})",
         {"resources/T.json: /name: an object name cannot contain '/', which separates the names of a path"}},
        {"name with a NUL byte",
         std::string(R"({"name": "A\u0000B"})"),
         {"resources/T.json: /name: an object name is printable UTF-8 text without control bytes, got "
          "\"A\\x00B\""}},
        {"name with an escape sequence",
         R"({"name": "A", "children": [{"name": "\u001b[2JB"}]})",
         {"resources/T.json: /children/0/name: an object name is printable UTF-8 text without control bytes, "
          "got \"\\x1B[2JB\""}},
        {"name with DEL",
         R"({"name": "A\u007f"})",
         {"resources/T.json: /name: an object name is printable UTF-8 text without control bytes, got "
          "\"A\\x7F\""}},
        {"unknown object key",
         R"({"nmae": "A"})",
         {"resources/T.json: /nmae: unknown key; an object has name, tag, layer, active, position, rotation, "
          "scale, "
          "components, children"}},
        {"required component cannot be added",
         R"({"name": "A", "components": [{"type": "ContentNeedsAbstract"}]})",
         {"resources/T.json: /components/0/type: cannot add ContentNeedsAbstract to 'A': "
          "ContentNeedsAbstract "
          "requires ContentAbstractPart, which cannot be added"}},
        {"abstract component",
         R"({"name": "A", "components": [{"type": "ContentAbstractPart"}]})",
         {"resources/T.json: /components/0/type: 'ContentAbstractPart' is abstract; name a concrete "
          "component "
          "type"}},
        {"a second transform",
         R"({"components": [{"type": "Transform"}]})",
         {"resources/T.json: /components/0/type: every object has its Transform already; set position, "
          "rotation "
          "and scale on the object"}},
        {"asset type as a component",
         R"({"components": [{"type": "ContentTexture"}]})",
         {"resources/T.json: /components/0/type: 'ContentTexture' is not a component type"}},
        {"enabled on a plain component",
         R"({"components": [{"type": "ContentBody", "enabled": false}]})",
         {"resources/T.json: /components/0/enabled: ContentBody is not a behaviour, so it has no "
          "\"enabled\""}},
        {"instance path with ..",
         R"({"name": "A", "children": [{"instance": "../secret"}]})",
         {"resources/T.json: /children/0/instance: invalid resource path '../secret': '..' segments are not "
          "allowed"}},
        {"absolute template path",
         R"({"components": [{"type": "ContentProbe", "targets": [{"template": "/etc/passwd"}]}]})",
         {"resources/T.json: /components/0/targets/0/template: invalid resource path '/etc/passwd': absolute "
          "paths "
          "are not allowed; give a path inside the content folder"}},
        {"empty path segment",
         R"({"children": [{"instance": "Prefab//Shot"}]})",
         {"resources/T.json: /children/0/instance: invalid resource path 'Prefab//Shot': empty path segment "
          "(a "
          "doubled or trailing '/')"}},
        {"backslash",
         R"({"children": [{"instance": "Prefab\\Shot"}]})",
         {"resources/T.json: /children/0/instance: invalid resource path 'Prefab\\Shot': backslashes are not "
          "allowed; separate names with '/'"}},
        {"missing template",
         R"({"children": [{"instance": "Prefab/None"}]})",
         {"resources/T.json: /children/0/instance: cannot use template 'Prefab/None': no such resource "
          "(resources/Prefab/None.json: no such file)"}},
        {"template with errors",
         R"({"children": [{"instance": "Broken/Bad"}]})",
         {"resources/T.json: /children/0/instance: cannot use template 'Broken/Bad': "
          "resources/Broken/Bad.json has "
          "errors"}},
        {"instance of itself",
         R"({"children": [{"instance": "T"}]})",
         {"resources/T.json: /children/0/instance: a template cannot hold an instance of itself"}},
        {"override of a missing part",
         R"({"instance": "Prefab/Craft/Ship", "overrides": {"Gun/Nose": {"active": false}}})",
         {"resources/T.json: /overrides/Gun~1Nose: template 'Prefab/Craft/Ship' has no object 'Gun/Nose' "
          "(paths "
          "here start below the instance; \".\" is the instance itself)"}},
        {"override of a missing component",
         R"({"instance": "Prefab/Craft/Ship", "overrides": {"Gun/Muzzle": {"components": {"ContentBody": {"mass": 1}}}}})",
         {"resources/T.json: /overrides/Gun~1Muzzle/components/ContentBody: 'Muzzle' has no ContentBody"}},
        {"override field of the wrong type",
         R"({"instance": "Prefab/Craft/Ship", "overrides": {".": {"components": {"ContentBody": {"mass": "heavy"}}}}})",
         {"resources/T.json: /overrides/./components/ContentBody/mass: expected a number, got \"heavy\""}},
        {"wrong root for a template",
         R"([{"name": "A"}])",
         {"resources/T.json: (root): a template file holds one object {...}, got a list"}},
        {"wrong root for a scene",
         R"({"name": "A"})",
         {"scenes/S.json: (root): a scene file holds a list of root objects [...], got an object"},
         ContentKind::Scene},
        {"a scene entry that is not an object",
         R"([{"name": "A"}, 3])",
         {"scenes/S.json: /1: expected an object {...}, got 3"},
         ContentKind::Scene},
        {"truncated",
         "{\"name\": \"A\",\n \"components\": [",
         {"resources/T.json:2:17: invalid JSON: syntax error while parsing value - unexpected end of input; "
          "expected '[', '{', or a literal"}},
        {"trailing comma",
         "{\"name\": \"A\",}",
         {"resources/T.json:1:14: invalid JSON: syntax error while parsing object key - unexpected '}'; "
          "expected "
          "string literal"}},
        {"empty file",
         "",
         {"resources/T.json:1:1: invalid JSON: syntax error while parsing value - unexpected end "
          "of input; expected '[', '{', or a literal"}},
        {"deep nesting", Deep(100000), {"resources/T.json:1:65: nested deeper than 64 levels"}},
        {"deep object nesting",
         std::string(5000, '{'),
         {"resources/T.json:1:65: nested deeper than 64 levels"}},
        {"huge number",
         R"({"components": [{"type": "ContentProbe", "Speed": 1e400}]})",
         {"resources/T.json:1:55: invalid JSON: number overflow parsing '1e400'"}},
        {"number out of float range",
         R"({"components": [{"type": "ContentProbe", "Speed": 1e39}]})",
         {"resources/T.json: /components/0/Speed: the number 1e+39 is out of range for a float"}},
        {"number out of int range",
         R"({"components": [{"type": "ContentProbe", "count": 3000000000}]})",
         {"resources/T.json: /components/0/count: the number 3000000000 is out of range for a 32-bit "
          "integer"}},
        {"huge integer",
         R"({"components": [{"type": "ContentProbe", "count": 123456789012345678901234567890}]})",
         {"resources/T.json: /components/0/count: the number 1.2345678901234568e+29 is out of range for a "
          "32-bit "
          "integer"}},
        {"non-UTF-8 in a string",
         "{\"name\": \"A\xff\"}",
         {"resources/T.json:1:12: not valid UTF-8 (byte 0xFF); content files must be saved as UTF-8"}},
        {"overlong UTF-8",
         "{\"name\":\n \"\xc0\xaf\"}",
         {"resources/T.json:2:3: not valid UTF-8 (byte 0xC0); content files must be saved as UTF-8"}},
        {"UTF-16 surrogate in UTF-8",
         "{\"name\": \"\xed\xa0\x80\"}",
         {"resources/T.json:1:11: not valid UTF-8 (byte 0xED); content files must be saved as UTF-8"}},
        {"duplicate key",
         R"({"components": [{"type": "ContentBody", "mass": 1, "mass": 2}]})",
         {"resources/T.json: /components/0/mass: duplicate key; each key may appear once"}},
    };
    // The table lives until the process ends, so a reference to one of its entries stays valid for
    // a whole test. A new entry becomes a test of its own with no other change, because the range
    // is taken from the size of the table.
    return cases;
}

// The parameter is an index rather than the Case itself, so GoogleTest can print it as a plain
// number when it lists or reports a test.
class MalformedContentTest : public ContentFixture, public ::testing::WithParamInterface<size_t> {};

// Takes a text through both loads. The checks are EXPECT, so wrong wording does not hide that
// roots were also returned or objects left behind.
TEST_P(MalformedContentTest, GivesTheExactErrorsAndLoadsNothing) {
    // A reference into the shared table, so the text, which may be 200000 bytes long, is not
    // copied.
    const Case& c = Cases()[GetParam()];
    // The name is more than a label for the errors. The case "instance of itself" refers to the
    // template T, and that is this very text only because it is loaded as resources/T.json. The
    // expected lines also begin with these names, so they must change together.
    const std::string file = c.kind == ContentKind::Template ? "resources/T.json" : "scenes/S.json";
    // The kind decides what the root of the text has to be: one object for a template, a list of
    // root objects for a scene. The two wrong-root cases pass the other form.
    LoadedContent loaded = Text(c.text, c.kind, file);
    // Whole lists are compared, so a missing, additional or reordered error fails as surely as a
    // changed word. The case with four errors also shows that loading goes on after the first one:
    // a bad layer does not stop the fields of the component from being checked.
    EXPECT_EQ(Lines(loaded.errors), c.errors) << c.what;
    // One error is enough to refuse everything. In the scene text [{"name": "A"}, 3] the first
    // root is fine, yet it must not be returned on its own.
    EXPECT_TRUE(loaded.roots.empty()) << c.what;
    // Lets go of the first result, so the count taken next covers only what outlives a result.
    loaded = {};
    // Nothing half-built stays behind (the first load may have filled the cache legitimately).
    const size_t live = ObjectTable::LiveCount();
    // The returned value is dropped at the end of this statement, before the count is read again,
    // so it cannot be taken for a leftover. A template that the first load had to read, such as
    // Prefab/Craft/Ship, may already be in the cache by now, and any growth then comes from the
    // failed load itself.
    Text(c.text, c.kind, file);
    // Equality works both ways: a refused load may neither leave objects behind nor destroy ones
    // that were alive before it.
    EXPECT_EQ(ObjectTable::LiveCount(), live) << c.what;
}

// The range is half-open, so the last index is size() - 1. The explicit size_t is needed because 0
// is an int and size() is not, and the two could not agree on one type.
INSTANTIATE_TEST_SUITE_P(Rules, MalformedContentTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // A copy, because the characters are changed below while the table
                             // has to keep its text for the failure messages.
                             std::string n = Cases()[info.param].what;
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so "8-bit colour channel" becomes 8_bit_colour_channel. The
                             // cast to unsigned char matters because isalnum is undefined for
                             // negative values, which a plain char can hold.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
