// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// An error that repeats on every tick is shown once, not once per tick, so
// the window gets its input back between the boxes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>

#include <new>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/timer.h"
#include "tests/support/box_answerer.h"

namespace grimstol {
namespace {

// How a run reaches the handler: through Dispatch, as an event to the object
// (only clean ones: an error there would end the program), or as an event
// whose handling runs the object's handler through Dispatch.
enum TWay { byDispatch, byEvent, byEventThenDispatch };

// One run of a handler: it fails with Error, or runs to its end when Error is empty.
struct TRun {
    int Handler;  // 0 or 1
    const char* Error;
    TWay Way = byDispatch;
};

struct THandler : QObject {
    std::string Error;
    bool ThroughDispatch = false;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (ThroughDispatch)
            Dispatch(this, [this] { Fail(); });
        else
            Fail();
        return true;
    }
    void Fail() const {
        if (!Error.empty()) throw EFOpenError(QString::fromStdString(Error));
    }
};

struct TRepeatCase {
    const char* Name;
    std::vector<TRun> Runs;
    QStringList Shown;
};

const TRepeatCase RepeatCases[] = {
    {"the same error again", {{0, "x"}, {0, "x"}, {0, "x"}}, {"x"}},
    {"a clean run releases it", {{0, "x"}, {0, ""}, {0, "x"}}, {"x", "x"}},
    {"another text at once", {{0, "x"}, {0, "y"}}, {"x", "y"}},
    {"another text, then the first again", {{0, "x"}, {0, "y"}, {0, "x"}}, {"x", "y", "x"}},
    {"the same text from another handler", {{0, "x"}, {1, "x"}}, {"x", "x"}},
    {"another handler's clean run does not release it", {{0, "x"}, {1, ""}, {0, "x"}}, {"x"}},
    {"only the box just closed is held", {{0, "x"}, {1, "y"}, {0, "x"}, {0, "x"}}, {"x", "y", "x"}},
    {"clean runs before an error change nothing", {{0, ""}, {0, "x"}, {0, ""}, {0, ""}, {0, "x"}}, {"x", "x"}},
    {"a handler's error is not released by the event that ran it",
     {{0, "x", byEventThenDispatch}, {0, "x", byEventThenDispatch}},
     {"x"}},
    {"a handler's error is not released by a clean event to its object", {{0, "x"}, {0, "", byEvent}, {0, "x"}}, {"x"}},
};

TEST(ErrorRepeat, AnErrorLikeTheBoxJustClosedWaitsForItsHandlerToRunClean) {
    for (const TRepeatCase& repeat : RepeatCases) {
        THandler handlers[2];
        std::deque<TAnswer> answers(static_cast<std::size_t>(repeat.Shown.size()), anOk);
        TBoxAnswerer answerer(answers);
        for (const TRun& run : repeat.Runs) {
            THandler& handler = handlers[run.Handler];
            handler.Error = run.Error;
            handler.ThroughDispatch = run.Way == byEventThenDispatch;
            if (run.Way == byDispatch) {
                Dispatch(&handler, [&] { handler.Fail(); });
            } else {
                QEvent event(QEvent::User);
                QCoreApplication::sendEvent(&handler, &event);
            }
        }
        EXPECT_EQ(answerer.Texts(), repeat.Shown) << repeat.Name;
    }
}

// A handler that is gone holds nothing back, even from a new one at its address.
TEST(ErrorRepeat, ANewHandlerInTheOldOnesPlaceIsShownItsError) {
    alignas(QObject) unsigned char place[sizeof(QObject)];
    QObject* handler = new (place) QObject;
    TBoxAnswerer answerer({anOk, anOk});
    const auto fail = [] { throw EFOpenError("Cannot open file in.bmp"); };
    Dispatch(handler, fail);
    handler->~QObject();
    handler = new (place) QObject;
    Dispatch(handler, fail);
    handler->~QObject();
    EXPECT_EQ(answerer.Texts(), QStringList({"Cannot open file in.bmp", "Cannot open file in.bmp"}));
}

// Through the event loop: a timer that fails on every tick shows one box,
// and goes on ticking; once a tick has run clean, its next failure is shown.
TEST(ErrorRepeat, ATimerFailingOnEveryTickShowsOneBoxUntilATickRunsClean) {
    TTimer failing(nullptr), other(nullptr);
    failing.SetInterval(2);
    other.SetInterval(3);
    bool missing = true;
    int ticks = 0, otherTicks = 0;
    failing.OnTimer = [&](TObject*) {
        ++ticks;
        if (missing) throw EFOpenError("Cannot open file in.bmp");
    };
    other.OnTimer = [&](TObject*) { ++otherTicks; };

    TBoxAnswerer answerer({anOk, anOk});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.Seen.size() == 1 && !Application->ErrorBoxOpen(); }));
    const int ticksAfterBox = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= ticksAfterBox + 30 && otherTicks >= 30; }));
    EXPECT_EQ(answerer.Seen.size(), 1u);

    missing = false;
    const int ticksBeforeClean = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > ticksBeforeClean; }));
    missing = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.Seen.size() == 2 && !Application->ErrorBoxOpen(); }));
    failing.SetEnabled(false);
    EXPECT_EQ(answerer.Texts(), QStringList({"Cannot open file in.bmp", "Cannot open file in.bmp"}));
}

}  // namespace
}  // namespace grimstol
