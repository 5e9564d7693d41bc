// Editing one value of a JSON file's text: the value changes and every other byte stays, comments
// and layout included; what cannot be edited is refused and the text left alone.
#include <gtest/gtest.h>

#include "platform/data/json_edit.h"
#include "platform/data/json_parse.h"

namespace data_test {
namespace {

using engine::Json;
using engine::SetJsonValue;

// A scene file as designers write them: comments, aligned keys, a template entry, a grid.
const char* const kFile = R"({
  // The first field, bought for 200.
  "objects": [
    {"name": "Carry", "components": [{"type": "GrassFieldSetup", "ID": 1, "unlockAmount": 200,  /* cheap */
                                      "growing": true}],
     "children": [{"template": "PayInZone", "name": "Zone"}]},
    {"name": "Pens",
     "children": [
       {"name": "Cow", "components": [{"type": "Feeder", "portions": [1, 2, 3], "label": "a/b"}]}
     ]}
  ]
}
)";

// Each case is one edit of a fresh copy of kFile. The value at pointer is replaced or added, and
// the bytes in before are expected to turn into those in after.
struct EditCase {
    const char* what;
    // A step is an array index or the name or type of an element, so /objects/Pens and /objects/1
    // reach the same entry. The escape ~1 stands for a slash, so a~1b is the key a/b.
    const char* pointer;
    Json value;
    // The test looks for the first occurrence in kFile, so a new case needs a snippet whose first
    // match is the edited place. A bare "children" would match under Carry, not under Pens.
    const char* before;  // the bytes that change
    const char* after;
};

TEST(JsonEdit, ChangesOnlyTheValueItNames) {
    const EditCase cases[] = {
        {"a number", "/objects/0/components/0/unlockAmount", Json(320), "\"unlockAmount\": 200,",
         "\"unlockAmount\": 320,"},
        {"a flag before a closing bracket", "/objects/0/components/0/growing", Json(false), "\"growing\": true}",
         "\"growing\": false}"},
        {"an element of a list", "/objects/1/children/0/components/0/portions/2", Json(7), "[1, 2, 3]", "[1, 2, 7]"},
        {"a whole list", "/objects/1/children/0/components/0/portions", Json::array({4}), "[1, 2, 3]", "[4]"},
        {"a text", "/objects/1/children/0/components/0/label", Json("pear"), "\"a/b\"", "\"pear\""},
        {"a new key goes after the object's last member", "/objects/0/children/0/overrides", Json::array(),
         "\"name\": \"Zone\"}", "\"name\": \"Zone\", \"overrides\": []}"},
        {"elements by name and by type", "/objects/Pens/children/Cow/components/Feeder/label", Json("x"), "\"a/b\"",
         "\"x\""},
        {"a key with a slash in it", "/objects/1/children/0/components/0/a~1b", Json(1), "\"label\": \"a/b\"}",
         "\"label\": \"a/b\", \"a/b\": 1}"},
    };
    for (const EditCase& c : cases) {
        // Starting from kFile again keeps one case's edit from showing up in the next.
        std::string text = kFile;
        // The empty string means success; anything else is the error text, which gtest prints with
        // the case's name.
        ASSERT_EQ(SetJsonValue(text, c.pointer, c.value), "") << c.what;
        std::string expected = kFile;
        size_t at = expected.find(c.before);
        ASSERT_NE(at, std::string::npos) << c.what;
        // The expected text is spliced from the original bytes and not from re-serialized JSON, so
        // a lost comment, a moved space or a reordered key anywhere in the file fails the
        // comparison.
        expected.replace(at, std::string(c.before).size(), c.after);
        EXPECT_EQ(text, expected) << c.what;
    }
}

// With no member to follow, the new key goes in without a leading comma: {} becomes {"b": 2}. Only
// the last step of the pointer may be missing, since /a has to exist already.
TEST(JsonEdit, AddsTheFirstKeyOfAnEmptyObject) {
    std::string text = "{\"a\": {}}";
    ASSERT_EQ(SetJsonValue(text, "/a/b", Json(2)), "");
    EXPECT_EQ(text, "{\"a\": {\"b\": 2}}");
}

TEST(JsonEdit, RefusesWhatItCannotEditAndLeavesTheText) {
    const struct {
        const char* pointer;
        const char* error;
    } cases[] = {
        {"/objects/5/name", "no value at /objects/5/name"},                              // no such element
        {"/objects/0/name/x", "no value at /objects/0/name/x"},                          // a step through a text
        {"/objects/0/children/Gate/name", "no value at /objects/0/children/Gate/name"},  // no element so named
        {"objects", "'objects' is not a JSON pointer (it starts with /)"},
    };
    for (const auto& c : cases) {
        std::string text = kFile;
        // The error repeats the full pointer and not just the step that failed, so /objects/5/name
        // is reported whole although it is element 5 that is absent.
        EXPECT_EQ(SetJsonValue(text, c.pointer, Json(1)), c.error) << c.pointer;
        EXPECT_EQ(text, kFile) << c.pointer;
    }
    // For text that does not parse, only the presence of an error is required, not its wording.
    // The text must still come back byte for byte.
    std::string broken = "{\"objects\": [";
    EXPECT_NE(SetJsonValue(broken, "/objects/0", Json(1)), "");
    EXPECT_EQ(broken, "{\"objects\": [");
}

}  // namespace
}  // namespace data_test
