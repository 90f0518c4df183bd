// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
// Random play through the real window: keys, the wheel, the menu, the entry
// fields and the refill button as a user gives them, the four timers ticked
// in a seeded order instead of by the clock, tile files going missing and
// coming back, every box answered at random. Checked after every event.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "game/wrap.h"
#include "harness.h"
#include "platform/application.h"
#include "tests/support/board_text.h"
#include "tests/support/invariants.h"
#include "ui/frame.h"

namespace grimstol {
namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// Long enough that no tick comes from the clock while the test runs.
constexpr int NeverByTheClock = 24 * 60 * 60 * 1000;

// Text is put into the field and entered with a double click; Value is what the state must then
// hold. 4294967297 is 2^32 + 1 and is expected as 1, its low 32 bits; 1e20 is past the range of 64
// bits and is expected as 0.
struct TEntryText {
    const char* Text;
    std::optional<std::int32_t> Value;  // none: rejected with an error box
};

// No decimal separators: the test runs under any locale.
const TEntryText EntryTexts[] = {
    {"2147483647", MaxInt},
    {"-2147483648", MinInt},
    {"1e20", 0},
    {"abc", std::nullopt},
    {"", std::nullopt},
    {"1e", std::nullopt},
    {"--5", std::nullopt},
    {"4294967297", 1},
    {"-1", -1},
    {"0", 0},
    {" 7 ", 7},
    {"51", 51},
    {"250", 250},
    {"199", 199},
    {"3", 3},
    {"1E2", 100},
};

// Files the generated boards need; sn.bmp never is.
const char* const SpoiltFiles[] = {"B1.bmp", "B2.bmp", "my.bmp", "BL.bmp", "Ex.bmp", "zo.bmp", "in.bmp"};

// The order matters twice: PickEvent adds 0 to 3 to evTimer1 to get one of the four timers, and
// Note uses the value as an index into EventNames.
enum TEvent {
    evTimer1,
    evTimer2,
    evTimer3,
    evTimer4,
    evArrow,
    evEnter,
    evOtherKey,
    evWheelUp,
    evWheelDown,
    evNewGameMenu,
    evLevelMenu,
    evScoreMenu,
    evLevelEntry,
    evScoreEntry,
    evRefill,
    evTileFile,
};

// How often each event comes, top level; under a box only the timers tick.
const std::pair<TEvent, int> Weights[] = {
    {evTimer1, 40},    {evTimer2, 8},     {evTimer3, 4},    {evTimer4, 3},      {evArrow, 24},    {evEnter, 3},
    {evOtherKey, 1},   {evWheelUp, 2},    {evWheelDown, 2}, {evNewGameMenu, 1}, {evLevelMenu, 1}, {evScoreMenu, 1},
    {evLevelEntry, 2}, {evScoreEntry, 2}, {evRefill, 2},    {evTileFile, 2},
};

// Indexed by TEvent, so a name has to stand at the place of its enumerator.
const char* const EventNames[] = {
    "Timer1",     "Timer2",        "Timer3",     "Timer4",     "arrow",       "Enter",       "other key", "wheel up",
    "wheel down", "menu new game", "menu level", "menu score", "level entry", "score entry", "refill",    "tile file",
};

// Plays one seeded stream of events and predicts what each should do. Run calls RunEvent, which
// acts on the window and compares the outcome. An event that opens a box does not return until the
// box is answered, so Poll, run by a zero-interval timer inside the box's own event loop, answers
// it, sometimes after queuing timer ticks that call RunEvent again underneath. Counters, hold and
// broken_ are therefore shared between nested calls.
class TWindowSoak {
public:
    // The members are built in the order they are declared, so the tile folder is already the
    // current directory when NewSession creates the first window.
    explicit TWindowSoak(std::uint32_t seed) : rng_(seed), seed_(seed) {
        poll_.setInterval(0);
        QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
        poll_.start();
        NewSession();
    }

    // The body runs before the members are destroyed, so tiles_ is still there to put the files
    // back.
    ~TWindowSoak() {
        for (std::size_t i = 0; i < std::size(SpoiltFiles); ++i)
            if (missing_[i]) tiles_.Restore(SpoiltFiles[i]);
    }

    // Events and Frames include those run under a box. FailedUnderErrorBox is a part of
    // FailedFrames, and ErrorBoxes a part of Boxes. Boxes are counted by Poll when it first sees
    // them, so these counts move while the event that opened the box is still running.
    long Events = 0, Frames = 0, FailedFrames = 0, Boxes = 0, ErrorBoxes = 0, FailedUnderErrorBox = 0;
    long LevelsLost = 0, LevelsWon = 0, Sessions = 0;

    // Runs top-level events until so many frames have run or something broke.
    std::string Run(long frames) {
        // Frames ticked under a box count too, so the total may pass the number asked for.
        while (Frames < frames && broken_.empty()) {
            RunEvent(false);
            // The window is replaced here and not in Answer, where its own handlers are still on
            // the call stack, waiting for the box to close.
            if (broken_.empty() && sessionEnded_) NewSession();
        }
        return broken_;
    }

private:
    TBoxesExpected boxes_;  // answered by Poll
    TTileFolder tiles_;
    std::unique_ptr<TWindowFixture> window_;
    std::mt19937 rng_;
    std::uint32_t seed_;
    QTimer poll_;
    // At most one entry is true at a time: TileFile puts a missing file back before it takes
    // another away. The files stay as they are when a new session starts.
    bool missing_[std::size(SpoiltFiles)] = {};
    // Handed to BrokenState; false in a new session until LevelOver has been seen at 0 after an
    // event.
    bool generated_ = false;
    bool sessionEnded_ = false;
    // The report of the first failure; once it is not empty no further event runs.
    std::string broken_;
    std::deque<std::string> recent_;
    // Frame and Entry note its size before they act, so the entries added after that are the
    // errors their action showed.
    std::vector<QString> errorTexts_;  // of every error box, in order
    // The error box last shown: its handler does not show the same text
    // again until it has once run to its end.
    const QObject* heldBy_ = nullptr;
    QString heldText_;
    // Whether handler's error text is to be shown; if so, it is held from now on.
    bool ShowsError(const QObject* handler, const QString& text) {
        // An error suppressed by an open error box must leave the hold alone: it was not shown, so
        // the earlier text stays the held one.
        if (Application->ErrorBoxOpen() || (heldBy_ == handler && heldText_ == text)) return false;
        heldBy_ = handler;
        heldText_ = text;
        return true;
    }
    // A handler that ran whole releases its own hold and nobody else's: a good entry in a field
    // does not let Timer1 repeat its missing-file error.
    void RanToItsEnd(const QObject* handler) {
        if (heldBy_ == handler) heldBy_ = nullptr;
    }

    TForm1& Form() { return *window_->Form; }
    TGameState& State() { return window_->State; }

    // A number from 0 to n - 1; n must be above zero. The draws all come from the one generator,
    // so an added or removed call shifts the whole stream of a seed.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    // The program started again, as after the final victory ended it.
    void NewSession() {
        // The old window goes before the new one is built; assigning straight away would have both
        // alive at once. Poll does nothing while window_ is null.
        window_.reset();
        window_ = std::make_unique<TWindowFixture>();
        // The timers get a long interval and are not turned off, since Enabled() has to go on
        // telling whether the program itself wants a timer to run.
        for (TTimer* timer : {Form().Timer1, Form().Timer2, Form().Timer3, Form().Timer4})
            timer->SetInterval(NeverByTheClock);
        generated_ = false;
        sessionEnded_ = false;
        // A new window's timer may lie at the address of an old one, which would make a stale hold
        // match it.
        heldBy_ = nullptr;
        ++Sessions;
    }

    TEvent PickEvent(bool underBox) {
        if (underBox) return static_cast<TEvent>(evTimer1 + Pick(4));
        int total = 0;
        for (const auto& [event, weight] : Weights) total += weight;
        // The weights add up to 98, so at runs from 0 to 97. A draw of 45 is not below Timer1's
        // 40, becomes 5, is below Timer2's 8 and picks Timer2, which thus owns the draws 40 to 47.
        int at = Pick(total);
        for (const auto& [event, weight] : Weights) {
            if (at < weight) return event;
            at -= weight;
        }
        // Not reached as long as total is the sum of the same weights; it gives the function a
        // value on every path.
        return evTimer1;
    }

    bool Missing(const char* file) const {
        for (std::size_t i = 0; i < std::size(SpoiltFiles); ++i)
            if (missing_[i] && qstrcmp(SpoiltFiles[i], file) == 0) return true;
        return false;
    }

    // The missing file at which a frame on this board stops, or null.
    const char* FirstMissingNeeded() {
        // Codes without a picture file are passed over. With no more than one file missing at a
        // time, the order of the cells does not change which name comes back.
        for (std::int32_t code : State().Board.Cells)
            if (const char* file = TilePictureFile(code); file && Missing(file)) return file;
        return nullptr;
    }

    static int OpenBoxes(bool errorsOnly) {
        int open = 0;
        // A box owned by the window is still a window of its own, so it is in this list; hidden
        // boxes not yet deleted are left out by isVisible.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible() && (!errorsOnly || box->icon() == QMessageBox::Critical)) ++open;
        }
        return open;
    }
    static int OpenErrorBoxes() { return OpenBoxes(true); }

    void Break(const std::string& what) {
        // Later failures may merely follow from the first, so the first is kept, with the board as
        // it was at that moment.
        if (!broken_.empty()) return;
        broken_ = what + "\nseed " + std::to_string(seed_) + ", event " + std::to_string(Events) + ", frame " +
                  std::to_string(Frames) + "; last events:";
        for (const std::string& event : recent_) broken_ += ' ' + event + ',';
        std::ostringstream board;
        board << State().Board;
        broken_ += '\n' + board.str();
    }

    void Poll() {
        if (!window_) return;
        if (OpenErrorBoxes() > 1) Break("two error boxes open");
        // With boxes stacked, this is the one on top; those below wait until it is closed.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // Poll meets the same box many times. The property on the box makes sure that it is
        // counted, and its ticks drawn, just once.
        if (!box->property("seen").toBool()) {
            box->setProperty("seen", true);
            ++Boxes;
            if (box->icon() == QMessageBox::Critical) {
                ++ErrorBoxes;
                errorTexts_.push_back(box->text());
            }
            if (box->text() == QStringLiteral("Вы проиграли"))
                ++LevelsLost;
            else if (box->text() == QStringLiteral("Вы победили!!") ||
                     box->windowTitle().startsWith(QStringLiteral("Победа")))
                ++LevelsWon;
            // Timers that are on keep ticking under a box; boxes stack a few deep at most.
            const int ticks = OpenBoxes(false) <= 3 && Pick(3) == 0 ? 1 + Pick(3) : 0;
            // One box in three gets 1 to 3 ticks, the others none, and a box that is the fourth
            // open gets none. The number only falls from here, so every box comes to be answered.
            box->setProperty("ticks", ticks);
        }
        // A tick is queued or still running under this box. Answering now would close the box
        // beneath the tick, and queuing more would run ticks inside each other.
        if (box->property("busy").toBool()) return;
        // After a failure the remaining ticks are dropped and the box is answered at once, so that
        // the waiting calls can return to Run.
        if (const int ticks = box->property("ticks").toInt(); ticks > 0 && broken_.empty()) {
            // Queued, not run from here, so that a box opened by the tick is answered too.
            box->setProperty("ticks", ticks - 1);
            box->setProperty("busy", true);
            // The box may be deleted before the queued call ends; the guarded pointer is then null
            // and the property is not touched.
            const QPointer<QMessageBox> guard(box);
            QMetaObject::invokeMethod(
                qApp,
                [this, guard] {
                    RunEvent(true);
                    if (guard) guard->setProperty("busy", false);
                },
                Qt::QueuedConnection);
            return;
        }
        Answer(box);
    }

    void Answer(QMessageBox* box) {
        // A Cancel button marks a question. Half the answers are OK; a question otherwise gets
        // Escape, the close button or Cancel, one in six each, while a plain message gets Escape
        // one time in six and close two in six.
        const bool question = box->button(QMessageBox::Cancel) != nullptr;
        const int choice = Pick(6);
        // Only OK ends the session; after any other answer to this box the same window plays on.
        if (question && choice < 3 && box->text() == QStringLiteral("Вы прошли GRIMSTOL!!")) sessionEnded_ = true;
        if (choice < 3)
            box->button(QMessageBox::Ok)->click();
        else if (choice == 3)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (choice == 4 || !question)
            box->close();
        else
            box->button(QMessageBox::Cancel)->click();
    }

    void Note(TEvent event) {
        recent_.push_back(EventNames[event]);
        if (recent_.size() > 24) recent_.pop_front();
    }

    // May be entered again through Poll while an outer call waits in a box. Frames run by such
    // inner calls raise Frames, so the outer call then skips its check that the status fields
    // stood still.
    void RunEvent(bool underBox) {
        if (!broken_.empty()) return;
        const TEvent event = PickEvent(underBox);
        TForm1& form = Form();
        TGameState& state = State();
        ++Events;
        Note(event);
        const QStringList statusBefore = window_->Status();
        const long framesBefore = Frames;

        switch (event) {
        case evTimer1: Frame(); break;
        case evTimer2:
            // A timer that is off would not tick by the clock either, so the event then does
            // nothing.
            if (form.Timer2->Enabled()) form.Timer2->DoTimer();
            break;
        case evTimer3:
            if (form.Timer3->Enabled()) form.Timer3->DoTimer();
            break;
        case evTimer4:
            if (form.Timer4->Enabled()) form.Timer4->DoTimer();
            break;
        case evArrow: window_->SendKey(Arrow()); break;
        case evEnter: window_->SendKey(Qt::Key_Return); break;
        case evOtherKey: window_->SendKey(Pick(2) ? Qt::Key_Space : Qt::Key_A); break;
        case evWheelUp:
        case evWheelDown: {
            // One notch up takes 5 from TimeLeft, one down takes 5 from MovesUsed, and the other
            // value must not move. With 3 moves used a notch down leaves -2; a notch handled twice
            // would leave -7. The expected value wraps at the 32-bit limit.
            const std::int32_t moves = state.MovesUsed, time = state.TimeLeft;
            const bool up = event == evWheelUp;
            window_->Wheel(up ? 120 : -120);
            if (state.MovesUsed != (up ? moves : WrapSub(moves, 5)) || state.TimeLeft != (up ? WrapSub(time, 5) : time))
                Break("a wheel notch did not act once");
            break;
        }
        case evNewGameMenu: form.N3->Action()->trigger(); break;
        case evLevelMenu: form.N7->Action()->trigger(); break;
        case evScoreMenu: form.N5->Action()->trigger(); break;
        case evLevelEntry: Entry(form.Edit1, state.Level); break;
        case evScoreEntry: Entry(form.Edit6, state.Score); break;
        case evRefill:
            if (form.SpeedButton1->isVisible()) {
                QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
                if (state.MovesUsed != 0) Break("refill left moves counted");
            }
            break;
        case evTileFile: TileFile(); break;
        }

        // Whatever boxes came and went, the window gets the keys back.
        if (!underBox && !QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }))
            Break("the window is not active after the event");
        if (state.LevelOver == 0) generated_ = true;
        // Only frames write the status fields.
        if (Frames == framesBefore && window_->Status() != statusBefore) Break("status fields changed without a frame");
        CheckInvariants();
    }

    // Half the time towards the nearest infotron, or exit once they are collected, as a
    // player aims; else anywhere.
    Qt::Key Arrow() {
        const TGameState& state = State();
        const std::int32_t wanted = state.InfotronsNeeded > 0 ? ctInfotron : ctExit;
        // The starting distance is greater than that between two cells of the board, so the first
        // match is taken; of equally near ones the first in cell order stays.
        int best = -1, bestDistance = BoardRows + BoardCols;
        for (int i = 0; i < BoardCells; ++i) {
            if (state.Board.Cells[static_cast<std::size_t>(i)] != wanted) continue;
            const int distance = std::abs(i / BoardCols - state.PlayerRow) + std::abs(i % BoardCols - state.PlayerCol);
            if (distance < bestDistance) best = i, bestDistance = distance;
        }
        // The four arrow keys have consecutive codes in Qt, in the order left, up, right, down.
        if (best < 0 || Pick(2) == 0) return static_cast<Qt::Key>(Qt::Key_Left + Pick(4));
        const int rows = best / BoardCols - state.PlayerRow, cols = best % BoardCols - state.PlayerCol;
        // Steps along the rows or the columns with equal chance when both differ. A target 3 rows
        // down and 2 columns left gives Down or Left; in the same row it gives Left or Right only.
        if (cols == 0 || (rows != 0 && Pick(2) == 0)) return rows > 0 ? Qt::Key_Down : Qt::Key_Up;
        return cols > 0 ? Qt::Key_Right : Qt::Key_Left;
    }

    void Frame() {
        TForm1& form = Form();
        if (!form.Timer1->Enabled()) return;
        // The outcome is predicted before the tick, as the tick may open boxes under which further
        // frames run and change the board.
        const char* stopsAt = FirstMissingNeeded();
        const bool boxOpen = Application->ErrorBoxOpen();
        const std::size_t errorsBefore = errorTexts_.size();
        const long boxesBefore = Boxes;
        const QStringList statusBefore = window_->Status();
        const QString error = stopsAt ? QStringLiteral("Cannot open file ") + stopsAt : QString();
        // The hold is taken before DoTimer, so that frames ticked under the error box this one
        // opens already count on it. Without a missing file the hold is not touched.
        const bool shows = stopsAt && ShowsError(form.Timer1, error);
        ++Frames;
        form.Timer1->DoTimer();
        const std::size_t errors = errorTexts_.size() - errorsBefore;

        if (!stopsAt) {
            // Once a frame has run whole, the same file going missing again is a new error and
            // must be shown again.
            RanToItsEnd(form.Timer1);
            if (errors != 0) Break("an error box from a frame with every file there");
            if (window_->Status() != window_->StatusOfState())
                Break("status fields " + window_->Status().join(' ').toStdString() + " after a frame, state " +
                      window_->StatusOfState().join(' ').toStdString());
            // A frame that showed no box found the level within its limits and
            // left the whole board on the window.
            if (Boxes == boxesBefore) {
                // Using exactly the limit of moves, or having a time of 0, is still within the
                // limits.
                if (State().MovesUsed > State().MoveLimit || State().TimeLeft < 0)
                    Break("a frame past the limits did not lose the level");
                CheckSurface();
            }
            return;
        }
        ++FailedFrames;
        // A frame stopped by a missing file must leave the fields as the last whole frame wrote
        // them.
        if (window_->Status() != statusBefore) Break("a frame that failed wrote the status fields");
        if (boxOpen) {
            ++FailedUnderErrorBox;
            if (errors != 0) Break("an error shown while another error box was open");
        } else if (errors != (shows ? 1u : 0u) || (shows && errorTexts_[errorsBefore] != error)) {
            // With B1.bmp missing the first frame shows one box naming it; the frames after it
            // show none until one has run whole or another error has taken the hold.
            Break("a frame stopped by a missing " + std::string(stopsAt) + " showed " + std::to_string(errors) +
                  " error boxes, " + (shows ? "not 1" : "the same error again before a frame ran whole"));
        }
    }

    void CheckSurface() {
        const QImage& surface = Form().Canvas()->Surface();
        for (int row = 0; row < BoardRows; ++row) {
            for (int col = 0; col < BoardCols; ++col) {
                // The tile pictures have a white top-left pixel and one plain colour elsewhere, so
                // the pixel one in from the corner tells which picture was drawn.
                const QColor shown = surface.pixelColor(col * TileSize + 1, row * TileSize + 1);
                const char* file = TilePictureFile(State().Board.At(row, col));
                if (!file || shown != TTileFolder::ColourOf(file)) {
                    Break("cell " + std::to_string(row) + "," + std::to_string(col) + " shows " +
                          shown.name(QColor::HexArgb).toStdString());
                    return;
                }
            }
        }
    }

    void Entry(TEdit* field, std::int32_t& stored) {
        // The field may be hidden, as it is after an accepted entry; there is then nothing to type
        // into.
        if (!field->isVisible()) return;
        const TEntryText& entry = EntryTexts[Pick(std::size(EntryTexts))];
        const QString text = QString::fromUtf8(entry.Text);
        const std::int32_t before = stored;
        const std::size_t errorsBefore = errorTexts_.size();
        const QString shown = '\'' + text + QStringLiteral("' is not a valid floating point value");
        // Asked before the double click, for the same reason as in Frame: the box opens, and ticks
        // may run under it, before the click returns.
        const bool shows = !entry.Value && ShowsError(field, shown);
        field->SetText(text);
        QTest::mouseDClick(field, Qt::LeftButton);
        const std::size_t errors = errorTexts_.size() - errorsBefore;
        if (entry.Value) {
            // An accepted text ends the field's hold, so a bad text entered after it shows its box
            // even if it is the same as before.
            RanToItsEnd(field);
            if (errors != 0 || stored != *entry.Value || field->isVisible())
                Break("entry '" + std::string(entry.Text) + "' not taken as " + std::to_string(*entry.Value));
        } else {
            // A repeated bad text is still rejected, and the field stays open, but without a
            // second box.
            if (errors != (shows ? 1u : 0u) || (shows && errorTexts_[errorsBefore] != shown) || !field->isVisible())
                Break("entry '" + std::string(entry.Text) + "' not rejected with " + (shows ? "one" : "no new") +
                      " error box");
            // The level is only ever written by the entry and a win, and no key is pressed under the box.
            if (field == Form().Edit1 && stored != before) Break("rejected level entry changed the level");
        }
    }

    void TileFile() {
        for (std::size_t i = 0; i < std::size(SpoiltFiles); ++i) {
            if (missing_[i]) {
                tiles_.Restore(SpoiltFiles[i]);
                missing_[i] = false;
                return;
            }
        }
        // With all files there, one such event in four takes one away; the next such event puts it
        // back.
        if (Pick(4) == 0) {
            const std::size_t i = static_cast<std::size_t>(Pick(std::size(SpoiltFiles)));
            tiles_.Remove(SpoiltFiles[i]);
            missing_[i] = true;
        }
    }

    void CheckInvariants() {
        // An empty answer means that nothing is broken.
        const std::string broken = BrokenState(State(), generated_);
        if (!broken.empty()) Break(broken);
        // Poll makes the same check while boxes are open; this one covers the moment an event
        // ends.
        if (OpenErrorBoxes() > 1) Break("two error boxes open");
    }
};

// The number of frames for both seeds together, 1500 each by default. atol gives 0 for text that
// is not a number; no event would run then, and the test would fail for want of lost levels.
long SoakFrames() {
    const char* text = std::getenv("GRIMSTOL_WINDOW_SOAK_FRAMES");
    return text ? std::atol(text) : 3000;
}

TEST(WindowSoak, RandomPlayKeepsTheBoardTheStatusAndTheErrorBoxesRight) {
    const long frames = SoakFrames();
    long events = 0, boxes = 0;
    for (std::uint32_t seed : {11u, 12u}) {
        // A fresh player for each seed, so that its counters and files start anew.
        TWindowSoak soak(seed);
        const std::string broken = soak.Run(frames / 2);
        ASSERT_TRUE(broken.empty()) << broken;
        EXPECT_GE(soak.Frames, frames / 2);
        // The stream reached the cases that matter, or the soak proves little.
        EXPECT_GT(soak.LevelsLost, 0);
        // Without failed frames and error boxes, the rules about holding and repeating errors
        // would have gone untested.
        EXPECT_GT(soak.FailedFrames, 0);
        EXPECT_GT(soak.ErrorBoxes, 0);
        std::printf(
            "seed %u: %ld events, %ld frames (%ld stopped by a missing file, %ld of them under an open "
            "error box), %ld boxes (%ld errors), %ld levels lost, %ld won, %ld sessions\n",
            seed, soak.Events, soak.Frames, soak.FailedFrames, soak.FailedUnderErrorBox, soak.Boxes, soak.ErrorBoxes,
            soak.LevelsLost, soak.LevelsWon, soak.Sessions);
        events += soak.Events;
        boxes += soak.Boxes;
    }
    RecordProperty("events", static_cast<int>(events));
    RecordProperty("boxes", static_cast<int>(boxes));
}

// Giving up asks, then shows the loss: two boxes straight after each other.
// Once both are closed the window has the keys again.
TEST(BoxesInARow, GiveTheKeysBackToTheWindow) {
    // Declared before the window, so the folder is the current directory from the window's
    // creation until after its end.
    TTileFolder tiles;
    TWindowFixture window;
    window.StartLevelOn({"P"}, '.');
    {
        // One answer for each box, in the order they open: OK to the question, then OK to the
        // loss.
        TBoxAnswerer answerer({anOk, anOk});
        window.SendKey(Qt::Key_Return);
        ASSERT_EQ(answerer.Seen.size(), 2u);
        EXPECT_EQ(answerer.Seen[1].Text, "Вы проиграли");
    }
    // The window system hands activation back through the event loop, some time after the box
    // closes, so it is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window.Form.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), window.Form.get());
}

}  // namespace
}  // namespace grimstol
