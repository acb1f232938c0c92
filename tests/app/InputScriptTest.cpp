// Input timelines: every event form, the checks that refuse a malformed file, and exact round trips.
#include <gtest/gtest.h>

#include "app/InputScript.h"

using kosmara::app::InputEvent;
using kosmara::app::InputScript;

// Feeds JSON text to InputScript::Parse and checks the events that come back, the messages for
// refused text, and the text ToJson writes from them. Parse returns a result that tests false on
// failure and explains itself through the error string passed in; on success the events are
// ordered by time, whatever their order in the text. The later tests close the loop by parsing,
// writing and parsing again, so reader and writer have to agree on names, number precision and
// layout. Each test builds its own script and shares no state with the others.
TEST(InputScriptTest, ReadsEveryEventFormInTimeOrder) {
    std::string error;
    auto s = InputScript::Parse(R"([
        {"at": 5.0, "damage": 100000, "tag": "Player"},
        {"at": 1.0, "click": "Restart"},
        {"at": 2.0, "key": "Escape"},
        {"at": 2.0, "hold": "Fire1", "for": 1.5},
        {"at": 3.0, "axis": "Vertical", "value": 0.5, "for": 2.0},
        {"at": 4.0, "pointer": [960, 540], "press": true}
    ])",
                                "script.json", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 6u);
    // The click at 1.0 is second in the text but comes out first, while the damage at 5.0, written
    // first, ends up at index 5.
    EXPECT_EQ(s->events[0].kind, InputEvent::Kind::Click);
    EXPECT_EQ(s->events[0].name, "Restart");
    EXPECT_EQ(s->events[1].kind, InputEvent::Kind::Key);  // equal times keep file order
    EXPECT_EQ(s->events[2].kind, InputEvent::Kind::Hold);
    EXPECT_DOUBLE_EQ(s->events[2].duration, 1.5);
    EXPECT_EQ(s->events[3].value, 0.5f);
    EXPECT_EQ(s->events[4].pointer, engine::Vector2(960, 540));
    // The expected value is an optional that holds true, so an empty press would fail here just as
    // a false one would.
    EXPECT_EQ(s->events[4].press, std::optional<bool>(true));
    EXPECT_EQ(s->events[5].damage, 100000);
    // A damage event has no name of its own in the JSON; its "tag" is kept in the same field that
    // holds a click's or key's name.
    EXPECT_EQ(s->events[5].name, "Player");
}

TEST(InputScriptTest, RefusesMalformedFilesNamingFileEventAndReason) {
    struct Case {
        const char* text;
        // The start of the message, not all of it; the unclosed array pins only the file name,
        // leaving the rest of the wording free.
        const char* expected;
    };
    // Event numbers in the messages count from zero in file order: with a good key event followed
    // by a bare {"at": 1}, the second is reported as event 1. The damage of 99999999999 is a whole
    // number but lies beyond the 32-bit maximum of 2147483647, so it gets the same message as the
    // fractional 1.5.
    const Case cases[] = {
        {"[{\"at\": 1.0, \"click\": \"A\"", "f.json: "},
        {"{\"at\": 1}", "f.json: expected a JSON array of events"},
        {"[{\"click\": \"A\"}]", "f.json: event 0: \"at\" must be a number of seconds"},
        {"[{\"at\": -1, \"click\": \"A\"}]", "f.json: event 0: \"at\" must not be negative"},
        {"[{\"at\": 0, \"key\": \"A\"}, {\"at\": 1}]", "f.json: event 1: an event needs exactly one of"},
        {"[{\"at\": 0, \"key\": \"A\", \"click\": \"B\"}]", "f.json: event 0: an event needs exactly one of"},
        {"[{\"at\": 0, \"hold\": \"Fire1\"}]", "f.json: event 0: \"for\" (seconds) is required"},
        {"[{\"at\": 0, \"hold\": \"Fire1\", \"for\": -2}]",
         "f.json: event 0: \"for\" must be a non-negative number"},
        {"[{\"at\": 0, \"axis\": \"Vertical\"}]", "f.json: event 0: \"value\" must be a number"},
        {"[{\"at\": 0, \"pointer\": [1]}]", "f.json: event 0: \"pointer\" must be [x, y]"},
        {"[{\"at\": 0, \"damage\": 1.5, \"tag\": \"Player\"}]",
         "f.json: event 0: \"damage\" must be a 32-bit"},
        {"[{\"at\": 0, \"damage\": 99999999999, \"tag\": \"Player\"}]",
         "f.json: event 0: \"damage\" must be a 32-bit"},
        {"[{\"at\": 0, \"damage\": 5}]", "f.json: event 0: \"tag\" must name"},
        {"[{\"at\": 0, \"key\": \"\"}]", "f.json: event 0: \"key\" must be a non-empty name"},
        {"[{\"at\": 0, \"key\": \"A\", \"fro\": 1}]", "f.json: event 0: unknown key \"fro\""},
        {"[5]", "f.json: event 0: an event must be an object"},
        {"[{\"at\": 0, \"release\": 3}]", "f.json: event 0: \"release\" must be a non-empty name"},
        {"[{\"at\": 0, \"keyDown\": \"\"}]", "f.json: event 0: \"keyDown\" must be a non-empty name"},
        {"[{\"at\": 0, \"mouseDown\": 3}]", "f.json: event 0: \"mouseDown\" must be a mouse button"},
        {"[{\"at\": 0, \"mouseUp\": 0.5}]", "f.json: event 0: \"mouseUp\" must be a mouse button"},
        {"[{\"at\": 0, \"scroll\": \"up\"}]", "f.json: event 0: \"scroll\" must be a number"},
        {"[{\"at\": 0, \"padAxis\": \"LeftX\", \"value\": 1.5}]",
         "f.json: event 0: \"value\" must be from -1 to 1"},
        {"[{\"at\": 0, \"padDown\": \"A\", \"value\": 1}]",
         "f.json: event 0: \"value\" does not belong to a padDown event"},
        {"[{\"at\": 0, \"screen\": [0, 720]}]", "f.json: event 0: \"screen\" must be [width, height]"},
        {"[{\"at\": 0, \"screen\": [1280.5, 720]}]", "f.json: event 0: \"screen\" must be [width, height]"},
        {"[{\"at\": 0, \"screen\": [1280]}]", "f.json: event 0: \"screen\" must be [width, height]"},
        {"[{\"at\": 0, \"end\": false}]", "f.json: event 0: \"end\" must be true"},
        {"[{\"at\": 0, \"mainMenu\": 1}]", "f.json: event 0: \"mainMenu\" must be true"},
        {"[{\"at\": 0, \"touchBegin\": 1}]", "f.json: event 0: \"position\" must be [x, y]"},
        {"[{\"at\": 0, \"touchEnd\": \"a\", \"position\": [1, 2]}]",
         "f.json: event 0: \"touchEnd\" must be a finger id"},
        {"[{\"at\": 0, \"key\": \"A\", \"position\": [1, 2]}]",
         "f.json: event 0: \"position\" does not belong to a key event"},
        {"[{\"at\": 0, \"end\": true, \"for\": 1}]",
         "f.json: event 0: \"for\" does not belong to an end event"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "f.json", error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; a plain find would also accept the text in the middle of a message.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(InputScriptTest, WrittenScriptsReadBackExactly) {
    InputScript s;
    InputEvent axis;
    axis.kind = InputEvent::Kind::Axis;
    // A third has no finite decimal form, and 0.1 + 0.2 below is not the same double as 0.3, so a
    // writer that rounds to a few digits fails the exact comparisons at the end.
    axis.at = 1.0 / 3.0;
    axis.name = "Manevra";
    axis.value = 0.1f;
    axis.timed = true;
    axis.duration = 0.1 + 0.2;
    s.events.push_back(axis);
    InputEvent click;
    click.kind = InputEvent::Kind::Click;
    click.at = 2.0;
    // The quotes inside the name must be escaped when written, or the JSON string would end early
    // and the script would not parse.
    click.name = "Game \"Menu\"/Restart";
    s.events.push_back(click);
    std::string error;
    auto back = InputScript::Parse(s.ToJson(), "rec.json", error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->events.size(), 2u);
    EXPECT_EQ(back->events[0].at, axis.at);  // bit for bit
    EXPECT_EQ(back->events[0].duration, axis.duration);
    EXPECT_EQ(back->events[0].value, axis.value);
    EXPECT_EQ(back->events[1].name, click.name);
}

TEST(InputScriptTest, AReleaseReadsAndWritesBack) {
    std::string error;
    auto s = InputScript::Parse(
        R"([{"at": 2.5, "release": "RightShift"}, {"at": 1, "hold": "RightShift", "for": 9}])", "r.json",
        error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 2u);
    // The release was written first but is due at 2.5, after the hold at 1, so sorting moves it to
    // index 1.
    EXPECT_EQ(s->events[1].kind, InputEvent::Kind::Release);
    EXPECT_EQ(s->events[1].name, "RightShift");
    auto back = InputScript::Parse(s->ToJson(), "rec.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ToJson(), s->ToJson());
    // Pins the written form itself, spacing and key order included, which the comparison above
    // cannot do because both of its sides come from the same writer.
    EXPECT_NE(s->ToJson().find("{\"at\": 2.5, \"release\": \"RightShift\"}"), std::string::npos)
        << s->ToJson();
}

// The device events a window feeds (what `view --record` writes) read and write back unchanged.
TEST(InputScriptTest, DeviceEventsReadAndWriteBackExactly) {
    // Laid out exactly as ToJson writes it, with a two-space indent, one event per line, time
    // order and a final newline, because the whole text is compared below. A change to the
    // writer's format has to be made here too.
    const std::string text = R"([
  {"at": 0.016666666666666666, "screen": [1280, 720]},
  {"at": 0.5, "keyDown": "UpArrow"},
  {"at": 0.5, "pointer": [640.5, 230]},
  {"at": 0.5, "mouseDown": 1},
  {"at": 0.75, "mouseUp": 1},
  {"at": 0.75, "scroll": -2},
  {"at": 1, "padDown": "Start"},
  {"at": 1, "padAxis": "LeftX", "value": -0.69999998807907104},
  {"at": 1.25, "padUp": "Start"},
  {"at": 1.25, "keyUp": "UpArrow"},
  {"at": 1.25, "touchBegin": 7, "position": [200.5, 900]},
  {"at": 1.25, "touchMove": 7, "position": [210, 880]},
  {"at": 1.5, "touchEnd": -2, "position": [0, 0]},
  {"at": 1.5, "mainMenu": true},
  {"at": 2, "end": true}
]
)";
    std::string error;
    auto s = InputScript::Parse(text, "rec.json", error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->events.size(), 15u);
    EXPECT_EQ(s->events[0].kind, InputEvent::Kind::Screen);
    // A screen event keeps its width and height in the pointer field.
    EXPECT_EQ(s->events[0].pointer, engine::Vector2(1280, 720));
    EXPECT_EQ(s->events[3].kind, InputEvent::Kind::MouseDown);
    EXPECT_EQ(s->events[3].button, 1);
    EXPECT_EQ(s->events[5].value, -2.0f);
    EXPECT_EQ(s->events[7].name, "LeftX");
    // The long decimal in the text is the float nearest to -0.7 written out as a double, so it
    // reads back as exactly -0.7f.
    EXPECT_EQ(s->events[7].value, -0.7f);
    // Touch events reuse the mouse fields: the finger id sits in button and the position in
    // pointer.
    EXPECT_EQ(s->events[10].button, 7);
    EXPECT_EQ(s->events[10].pointer, engine::Vector2(200.5f, 900));
    EXPECT_EQ(s->EndTime(), 2.0);
    EXPECT_EQ(s->ToJson(), text);
    // With no events the end time is negative, which no real event can produce since Parse refuses
    // a negative "at".
    EXPECT_LT(InputScript::Parse("[]", "e.json", error)->EndTime(), 0);
}
