#pragma once

#include <functional>

// Waits in a real event loop (QEventLoop) for something that an event of this thread brings
// about: a reply's callback, a signal, a queued call. The loop sleeps until an event arrives,
// and the condition is looked at each time the loop has handled what arrived, so the wait ends
// right after the event that makes the condition true. QTest::qWaitFor instead sleeps up to
// 10 ms between looks, which shows in every time taken through it. Deferred deletions run as
// in the program's own loop. A condition that only another thread changes, with no event to
// this one, is still seen within 50 ms.
//
//     bool done = false;
//     call([&] { done = true; });
//     QVERIFY(EventWait::until([&] { return done; }));
class EventWait
{
public:
    static constexpr int DEFAULT_TIMEOUT_MS = 10000;

    // Runs the event loop until `condition` holds; false when the time ran out first. A
    // condition that already holds returns at once, without running the loop.
    static bool until(const std::function<bool()> &condition, int timeoutMs = DEFAULT_TIMEOUT_MS);
};
