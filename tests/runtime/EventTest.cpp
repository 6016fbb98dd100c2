/*
 * Checks that an Event keeps what its constructor is given and reports -1 for coordinates and
 * button, and 0 for the key, where it was given none.
 */
#include <gtest/gtest.h>

#include "framework/runtime/Event.h"

TEST(Event, EachConstructorFillsWhatItHasAndMarksTheRest)
{
    struct Case {
        const char* name;
        Event event;
        int type, x, y, button;
        SDLKey key;
    };
    SDLKey key = SDLK_q;
    // The name tells which constructor ran: one for mouse events, one for a type with a key, one
    // for a bare type. The drag at -4, 0 shows that negative and zero coordinates are kept as
    // given.
    const Case cases[] = {
        {"EVENT 1", Event(Event::MouseDown, 10, 20, 1), 1, 10, 20, 1, static_cast<SDLKey>(0)},
        {"EVENT 1", Event(Event::MouseDrag, -4, 0, 0), 4, -4, 0, 0, static_cast<SDLKey>(0)},
        {"EVENT 2", Event(7, key), 7, -1, -1, -1, SDLK_q},
        {"EVENT 3", Event(3), 3, -1, -1, -1, static_cast<SDLKey>(0)},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.event.GetName(), test.name);
        EXPECT_EQ(test.event.GetType(), test.type) << test.name;
        EXPECT_EQ(test.event.GetX(), test.x) << test.name;
        EXPECT_EQ(test.event.GetY(), test.y) << test.name;
        EXPECT_EQ(test.event.GetButtonNum(), test.button) << test.name;
        EXPECT_EQ(test.event.GetKey(), test.key) << test.name;
    }
}

TEST(Event, KeyIsReturnedByReference)
{
    SDLKey key = SDLK_a;
    Event event(2, key);
    event.GetKey() = SDLK_b;
    EXPECT_EQ(event.GetKey(), SDLK_b);
}
