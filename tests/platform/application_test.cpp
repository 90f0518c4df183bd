// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// The application object: its title, the two boxes, the error display,
// timers and the way forms are made.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/timer.h"
#include "tests/support/box_answerer.h"

namespace grimstol {
namespace {

// Exercises the application object and the platform pieces around it: message boxes, error
// dispatch, timers and form creation. Where a box is expected, a TBoxAnswerer is put on the stack
// first; it answers the box and records what was shown in Seen, which the test reads afterwards.
// Errors thrown inside Dispatch or a timer handler become a box and the program continues, while
// one that escapes an event handler ends the process. The application is shared by the tests
// through the Application pointer.
TEST(ApplicationTitle, IsTheProgramFileNameCutAtItsFirstFullStop) {
    // The directory goes first, then everything from the first full stop: "Game.v2.exe" gives
    // "Game", and ".hidden" gives nothing. Letters after the first become lower case while the
    // first keeps its case, so "GRIMSTOL" becomes "Grimstol" but "grimstol" stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/grimstol", "grimstol"},
        {"/opt/games/GRIMSTOL.EXE", "Grimstol"},
        {"/x/Game.v2.exe", "Game"},
        {"grimstol", "grimstol"},
        {"/x/.hidden", ""},
        {"/x/q", "q"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(TitleFromFileName(QString::fromUtf8(path)), QString::fromUtf8(title)) << path;
    EXPECT_EQ(Application->Title(), "test_platform");
}

struct TBoxCase {
    TAnswer Answer;
    int Result;
};

TEST(QuestionBox, OkAnswersOneAndEverythingElseTwo) {
    // Escape and closing the window must give the same result as Cancel, so a caller that tests
    // for IdOk takes every other way out as a refusal.
    const TBoxCase cases[] = {{anOk, IdOk}, {anCancel, IdCancel}, {anEscape, IdCancel}, {anClose, IdCancel}};
    for (const TBoxCase& box : cases) {
        TBoxAnswerer answerer({box.Answer});
        EXPECT_EQ(MessageBox("Вы действительно уверены?", "Вы в тупике?"), box.Result) << box.Answer;
        ASSERT_EQ(answerer.Seen.size(), 1u);
        EXPECT_EQ(answerer.Seen[0].Title, "Вы в тупике?");
        EXPECT_EQ(answerer.Seen[0].Text, "Вы действительно уверены?");
        EXPECT_EQ(answerer.Seen[0].Icon, QMessageBox::NoIcon);
        EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"Cancel", "OK"}));
    }
}

TEST(InformationBox, ShowsTheTextUnderTheApplicationTitleInTheScreenCentre) {
    TBoxAnswerer answerer;
    ShowMessage("Вы победили!!");
    ASSERT_EQ(answerer.Seen.size(), 1u);
    EXPECT_EQ(answerer.Seen[0].Title, Application->Title());
    EXPECT_EQ(answerer.Seen[0].Text, "Вы победили!!");
    EXPECT_EQ(answerer.Seen[0].Icon, QMessageBox::NoIcon);
    EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK"}));
    // The Manhattan length adds the horizontal and vertical distances, so this allows one pixel
    // off in each direction, as halving an odd size can give.
    EXPECT_LE(answerer.Seen[0].CentreOffset.manhattanLength(), 2);
}

TEST(ErrorDisplay, ShowsTheMessageOfWhateverEscapesAHandler) {
    struct TCase {
        std::function<void()> Handler;
        const char* Text;
    };
    // The three cases are the program's own exception, a standard one and a thrown int. The int
    // carries no message, so its box still appears but with empty text.
    const TCase cases[] = {
        {[] { throw EFOpenError("Cannot open file x.bmp"); }, "Cannot open file x.bmp"},
        {[] { throw std::runtime_error("Ошибка"); }, "Ошибка"},
        {[] { throw 42; }, ""},
    };
    for (const TCase& error : cases) {
        TBoxAnswerer answerer;
        QObject handler;
        Dispatch(&handler, error.Handler);
        // The program goes on: the box is closed and no end was asked for.
        EXPECT_FALSE(Application->ErrorBoxOpen()) << error.Text;
        EXPECT_FALSE(Application->Terminated()) << error.Text;
        ASSERT_EQ(answerer.Seen.size(), 1u) << error.Text;
        EXPECT_EQ(answerer.Seen[0].Text, QString::fromUtf8(error.Text));
        EXPECT_EQ(answerer.Seen[0].Title, Application->Title());
        EXPECT_EQ(answerer.Seen[0].Buttons, QStringList({"OK"}));
    }
}

TEST(ErrorDisplay, OneBoxAtATime) {
    // Two answers for three errors: the second error is raised while the first box is open and
    // must not open a box of its own. The third comes after that box has closed and is shown
    // again.
    TBoxAnswerer answerer({anOk, anOk});
    QObject first, second, third;
    bool nestedDispatchRan = false;
    answerer.WhileOpen = [&] {
        EXPECT_TRUE(Application->ErrorBoxOpen());
        Dispatch(&second, [] { throw EInvalidGraphic("Bitmap image is not valid"); });
        // Reached only if the nested Dispatch returned normally, so the suppressed error was
        // swallowed and did not unwind through the open box.
        nestedDispatchRan = true;
    };
    Dispatch(&first, [] { throw EFOpenError("Cannot open file in.bmp"); });
    EXPECT_TRUE(nestedDispatchRan);
    EXPECT_FALSE(Application->ErrorBoxOpen());
    Dispatch(&third, [] { throw EConvertError("'a' is not a valid floating point value"); });
    ASSERT_EQ(answerer.Seen.size(), 2u);
    EXPECT_EQ(answerer.Seen[0].Text, "Cannot open file in.bmp");
    EXPECT_EQ(answerer.Seen[1].Text, "'a' is not a valid floating point value");
}

// An error that no handler's own boundary caught has unwound through Qt: the last net names it on
// standard error and ends the program with a failure, without a box. Memory that ran out is named
// as such, and the line is written without allocating.
TEST(ErrorDisplay, AnErrorReachingTheEventLoopEndsTheProgramWithAFailure) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct TThrower : QObject {
        std::function<void()> Throw;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            Throw();
            return true;
        }
    };
    const struct {
        std::function<void()> Throw;
        const char* Written;
    } cases[] = {
        {[] { throw EConvertError("from an event"); },
         "(^|\n)test_platform: an error escaped the event loop, the program ends: from an event\n$"},
        {[] { throw 42; },
         "(^|\n)test_platform: an error escaped the event loop, the program ends: \\(no message\\)\n$"},
        {[] { throw std::bad_alloc(); }, "(^|\n)test_platform: out of memory, the program ends\n$"},
    };
    for (const auto& c : cases) {
        const auto send = [&] {
            TBoxAnswerer answerer;  // a box would be answered, and the program go on
            TThrower thrower;
            thrower.Throw = c.Throw;
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        };
        EXPECT_EXIT(send(), ::testing::ExitedWithCode(1), c.Written);
    }
}

// Outside every handler too: an error nobody catches, and memory that runs out where nothing
// catches it, end with one line and status 1 instead of an abort.
TEST(ErrorDisplay, AnErrorNobodyCatchesEndsTheProgramWithALine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        [] {
            const std::function<void()> start = [] { throw std::runtime_error("at start"); };
            [&]() noexcept { start(); }();
        }(),
        ::testing::ExitedWithCode(1), "(^|\n)test_platform: an error was not handled, the program ends: at start\n$");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reports an allocation it cannot make itself";
#else
    EXPECT_EXIT(
        [] {
            // More than any machine has, asked for where no handler of ours is in between.
            void* never = ::operator new(std::numeric_limits<std::size_t>::max() / 4);
            ::operator delete(never);
        }(),
        ::testing::ExitedWithCode(1), "(^|\n)test_platform: out of memory, the program ends\n$");
#endif
}

// The last line is written whole however the pipe takes it: here into a pipe already full, and
// far longer than the pipe holds, every write cut short by a signal while it waits for the
// reader, with nothing written or part of it.
TEST(ErrorDisplay, TheLastLineArrivesWholeThroughAPipeThatTakesItInPieces) {
    const std::string text(std::size_t{1} << 20, 'x');
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        ::dup2(ends[1], STDERR_FILENO);
        ::fcntl(STDERR_FILENO, F_SETFL, O_NONBLOCK);
        while (::write(STDERR_FILENO, "-", 1) == 1) {}
        ::fcntl(STDERR_FILENO, F_SETFL, 0);
        struct sigaction tick {};
        tick.sa_handler = [](int) {};  // no SA_RESTART: a waiting write returns what it wrote
        ::sigaction(SIGALRM, &tick, nullptr);
        const itimerval often{{0, 200}, {0, 200}};
        ::setitimer(ITIMER_REAL, &often, nullptr);
        EndWithLine({"a long line: ", text.c_str()});
    }
    ::close(ends[1]);
    // The full pipe waits for the reader a while: signals come meanwhile.
    ::usleep(20000);
    std::string written;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got == 0 || (got < 0 && errno != EINTR)) break;
        if (got > 0) written.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    written.erase(0, written.find_first_not_of('-'));
    EXPECT_EQ(written.size(), std::string("test_platform: a long line: \n").size() + text.size());
    EXPECT_TRUE(written == "test_platform: a long line: " + text + "\n") << written.substr(0, 60);
}

// A reader that has gone only makes the write fail: the program goes on.
TEST(Application, WritingToAPipeNobodyReadsFailsWithoutEndingTheProgram) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    EXPECT_EQ(::write(ends[1], "lost\n", 5), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Qt splits large drawings, conversions and scalings over its thread pool, by default one thread
// per core; the program's need must not grow with the machine, and a thread that could not
// start later would leave the drawing waiting for it. The first large drawing may start one
// thread, which is kept; nothing after it starts another.
TEST(Application, LargeDrawingsStartOneThreadWhateverTheCores) {
    const int before = ThreadCount();
    QImage picture(900, 600, QImage::Format_RGB888);
    picture.fill(Qt::darkCyan);
    QImage board(980, 600, QImage::Format_RGB32);
    board.fill(Qt::black);
    int afterFirst = 0;
    for (int round = 0; round < 3; ++round) {
        {
            QPainter painter(&board);
            painter.setClipRegion(QRegion(board.rect()) - QRegion(80 + 30 * round, 60, 90, 90));
            painter.drawImage(80, 0, picture);
            painter.fillRect(QRect(0, 0, 980, 600), QColor(10, 20, 30, 128));
        }
        if (round == 0) afterFirst = ThreadCount();
    }
    const QImage converted = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage scaled = converted.scaled(1800, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_NE(board.pixelColor(500, 300), QColor(Qt::black)) << "nothing was drawn";
    EXPECT_EQ(scaled.size(), QSize(1800, 1200));
    EXPECT_LE(afterFirst, before + 1);
    EXPECT_EQ(ThreadCount(), afterFirst);
}

TEST(Timer, TurningOnARunningTimerKeepsItsPeriod) {
    TTimer timer(nullptr);
    timer.SetInterval(10000);
    QTest::qWait(50);
    const int before = timer.RemainingTime();
    ASSERT_LT(before, 10000);
    // Restarting the period here would put the remaining time back near 10000, above the value
    // read after the 50 ms wait. Only going off and on again, as below, may do that.
    timer.SetEnabled(true);
    EXPECT_LE(timer.RemainingTime(), before);

    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Enabled());
    timer.SetEnabled(true);
    EXPECT_GT(timer.RemainingTime(), before);  // a fresh period
}

TEST(Timer, TicksRunTheHandlerAndErrorsDoNotStopIt) {
    TTimer timer(nullptr);
    timer.SetInterval(1);
    int ticks = 0;
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        // The count goes up before the throw, so the failing tick is counted too. Waiting for
        // three ticks therefore proves that at least two more came after the error.
        if (++ticks == 1) throw EFOpenError("Cannot open file B1.bmp");
    };
    TBoxAnswerer answerer;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
    EXPECT_TRUE(timer.Enabled());
    ASSERT_FALSE(answerer.Seen.empty());
    EXPECT_EQ(answerer.Seen[0].Text, "Cannot open file B1.bmp");
}

// The program's way of making its window: the reference is set before
// OnCreate runs, and stays null when construction fails.
struct TProbeForm;
// Global so that the OnCreate handler can compare it with the form being made.
TProbeForm* ProbeRef = nullptr;
struct TProbeForm : TForm {
    bool CreatedThroughReference = false;
    explicit TProbeForm(bool fail) {
        // The handler is only stored here. If it ran before CreateForm had set the reference,
        // ProbeRef would not equal this and the flag would stay false.
        OnCreate = [this](TObject*) { CreatedThroughReference = ProbeRef == this; };
        if (fail) throw Exception("cannot build");
    }
};

TEST(CreateForm, SetsTheReferenceBeforeOnCreateAndClearsItWhenConstructionFails) {
    Application->CreateForm(ProbeRef, false);
    ASSERT_NE(ProbeRef, nullptr);
    EXPECT_TRUE(ProbeRef->CreatedThroughReference);
    ProbeRef->hide();

    // ProbeRef still points to the first form at this point, so finding null afterwards shows that
    // the failed construction cleared it and did not merely leave it alone.
    EXPECT_THROW(Application->CreateForm(ProbeRef, true), Exception);
    EXPECT_EQ(ProbeRef, nullptr);
}

}  // namespace
}  // namespace grimstol
