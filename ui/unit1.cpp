// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The GRIMSTOL developers
#include "ui/unit1.h"

#include <QFont>
#include <QResource>

#include <functional>

#include "game/cheats.h"
#include "game/flow.h"
#include "game/generator.h"
#include "game/gravity.h"
#include "game/moves.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/picture.h"
#include "ui/frame.h"

namespace grimstol {

TForm1* Form1 = nullptr;

namespace {

// The window's outer size once it is created.
constexpr int FormWidth = 996;
constexpr int FormHeight = 635;

// The two pictures the window carries, in their stored record form: read now, decoded when first
// needed, which for the welcome picture is once the window is on the screen.
std::function<QImage()> StoredPicture(const QString& resource) {
    const QResource stored(resource);
    // Stored uncompressed, the record is not copied: it stays where the program holds it.
    const QByteArray record = stored.isValid() ? stored.uncompressedData() : QByteArray();
    if (record.isNull()) throw EFOpenError(QStringLiteral("Cannot open file ") + resource);
    return [record] { return DecodePictureRecord(record); };
}

// The captions in the condensed face of the window's font, a hair closer
// set, at the window's pixel size: so each is about as wide as the original
// window's and none wider, and every caption stays within the fields' width
// below it. Measured against the other free faces with Cyrillic, this fits
// closest with letters still apart.
QFont CaptionFont(const QFont& windowFont) {
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(windowFont.pixelSize());
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.45);
    return font;
}

}  // namespace

TForm1::TForm1(TGameState& state, TRandomSource& random) : state_(state), random_(random) {
    setObjectName(QStringLiteral("Form1"));
    SetCaption(QStringLiteral("Form1"));
    SetLeft(346);
    SetTop(142);
    SetWidth(273);
    SetHeight(443);
    // DejaVu Sans: Cyrillic at this pixel height.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    SetFont(font);
    // The board and everything right of and below it: a tile larger than its cell spills past the
    // last column and row, and that spill stays until repainted. The window's outer size is a
    // little larger than its client area, so the canvas reaches past the client area's edges,
    // which clip it.
    Canvas()->SetArea(QRect(BoardLeft, 0, FormWidth - BoardLeft, FormHeight));

    CreateControls();
    CreateMenu();
    CreateTimers();

    OnCreate = [this](TObject* sender) { FormCreate(sender); };
    OnKeyDown = [this](TObject* sender, std::uint16_t& key) { FormKeyDown(sender, key); };
    OnMouseWheelDown = [this](TObject* sender) { FormMouseWheelDown(sender); };
    OnMouseWheelUp = [this](TObject* sender) { FormMouseWheelUp(sender); };
}

void TForm1::CreateControls() {
    auto label = [this](const char* name, int left, int top, const QString& caption) {
        auto* control = new TLabel(this);
        control->setObjectName(QLatin1String(name));
        control->SetLeft(left);
        control->SetTop(top);
        control->SetFont(CaptionFont(Font()));
        control->SetCaption(caption);
        return control;
    };
    auto image = [this](const char* name, int left, int top, int width, int height) {
        auto* control = new TImage(this);
        control->setObjectName(QLatin1String(name));
        control->SetBounds(left, top, width, height);
        control->SetVisible(false);
        return control;
    };
    auto edit = [](TEdit* control, const char* name, int left, int top, int width) {
        control->setObjectName(QLatin1String(name));
        control->SetBounds(left, top, width, 21);
        return control;
    };

    // In stacking order: each later one lies over the earlier ones.
    Image1 = image("Image1", 112, 56, 30, 30);
    Label1 = label("Label1", 0, 16, QStringLiteral("Вводите сюды"));
    Label1->SetVisible(false);
    Image2 = image("Image2", 144, 56, 89, 89);
    Image2->SetPicture(StoredPicture(QStringLiteral(":/pictures/explosion.picture")));
    Label2 = label("Label2", 8, 56, QStringLiteral("Осталось"));
    Label3 = label("Label3", 8, 72, QStringLiteral("Пробега"));
    Label4 = label("Label4", 8, 112, QStringLiteral("Осталось"));
    Label5 = label("Label5", 8, 128, QStringLiteral("времени"));
    Label6 = label("Label6", 16, 168, QStringLiteral("Счёт"));
    Label7 = label("Label7", 8, 208, QStringLiteral("Сложность"));
    Image3 = image("Image3", 104, 88, 41, 49);
    Image3->SetPicture(StoredPicture(QStringLiteral(":/pictures/welcome.picture")));
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->SetBounds(0, 368, 25, 25);
    SpeedButton1->SetVisible(false);
    SpeedButton1->OnClick = [this](TObject* sender) { SpeedButton1Click(sender); };

    Edit1 = edit(new TEdit(this), "Edit1", 0, 32, 65);
    Edit1->SetVisible(false);
    Edit1->OnDblClick = [this](TObject* sender) { Edit1DblClick(sender); };
    Edit2 = edit(new TEdit(this), "Edit2", 0, 88, 65);
    Edit3 = edit(new TEdit(this), "Edit3", 0, 144, 65);
    Edit4 = edit(new TEdit(this), "Edit4", 0, 184, 65);
    Edit5 = edit(new TEdit(this), "Edit5", 0, 224, 65);
    LabeledEdit1 = static_cast<TLabeledEdit*>(edit(new TLabeledEdit(this), "LabeledEdit1", 0, 264, 65));
    LabeledEdit1->EditLabel()->setObjectName(QStringLiteral("LabeledEdit1Label"));
    LabeledEdit1->EditLabel()->SetFont(CaptionFont(Font()));
    LabeledEdit1->EditLabel()->SetCaption(QStringLiteral("инфотроны"));
    Edit6 = edit(new TEdit(this), "Edit6", 0, 336, 41);
    Edit6->SetText(QStringLiteral("0"));
    Edit6->SetVisible(false);
    Edit6->OnDblClick = [this](TObject* sender) { Edit6DblClick(sender); };

    // Only the frames write the status fields.
    for (TEdit* status : {Edit2, Edit3, Edit4, Edit5, static_cast<TEdit*>(LabeledEdit1)}) status->SetEnabled(false);
    // The tab order is the order of creation: Edit1 to Edit5, LabeledEdit1, Edit6.
}

void TForm1::CreateMenu() {
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& caption) {
        auto* control = new TMenuItem(this);
        control->setObjectName(QLatin1String(name));
        control->SetCaption(caption);
        return control;
    };
    N1 = item("N1", QStringLiteral("Выход"));
    N1->OnClick = [this](TObject* sender) { N1Click(sender); };
    N2 = item("N2", QStringLiteral("-"));
    N3 = item("N3", QStringLiteral("Новая игра"));
    N3->OnClick = [this](TObject* sender) { N3Click(sender); };
    N4 = item("N4", QStringLiteral("сложность"));
    N7 = item("N7", QStringLiteral("Ввести"));
    N7->OnClick = [this](TObject* sender) { N7Click(sender); };
    N9 = item("N9", QStringLiteral("Заморозить время"));
    N12 = item("N12", QStringLiteral("пустить время"));
    N5 = item("N5", QStringLiteral("жулить"));
    N5->OnClick = [this](TObject* sender) { N5Click(sender); };
    for (TMenuItem* top : {N1, N2, N3, N4}) PopupMenu1->Add(top);
    for (TMenuItem* sub : {N7, N9, N12, N5}) N4->Add(sub);
    PopupMenu = PopupMenu1;
}

void TForm1::CreateTimers() {
    auto timer = [this](const char* name, int interval, bool enabled) {
        auto* control = new TTimer(this);
        control->setObjectName(QLatin1String(name));
        control->SetInterval(interval);
        control->SetEnabled(enabled);
        return control;
    };
    Timer1 = timer("Timer1", 50, false);
    Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
    Timer2 = timer("Timer2", 500, true);
    Timer2->OnTimer = [this](TObject* sender) { Timer2Timer(sender); };
    Timer4 = timer("Timer4", 1000, true);
    Timer4->OnTimer = [this](TObject* sender) { Timer4Timer(sender); };
    Timer3 = timer("Timer3", 1000, true);
    Timer3->OnTimer = [this](TObject* sender) { Timer3Timer(sender); };
}

void TForm1::FormCreate(TObject*) {
    SetTop(50);
    SetLeft(25);
    SetHeight(FormHeight);
    SetWidth(FormWidth);
    Image3->SetTop(0);
    Image3->SetLeft(BoardLeft);
    Image3->SetHeight(BoardRows * TileSize);
    Image3->SetWidth(BoardCols * TileSize);
    Image3->SetVisible(true);
}

void TForm1::N3Click(TObject*) { StartNewLevel(state_, random_, *this); }

void TForm1::N1Click(TObject*) { Terminate(); }

void TForm1::N7Click(TObject*) {
    Edit1->SetVisible(true);
    Label1->SetVisible(true);
}

void TForm1::Edit1DblClick(TObject*) {
    // A rejected text leaves before anything is stored or hidden.
    state_.Level = StrToInt32Entry(Edit1->Text());
    Edit1->SetVisible(false);
    Label1->SetVisible(false);
}

void TForm1::N5Click(TObject*) {
    Edit6->SetVisible(true);
    SpeedButton1->SetVisible(true);
}

void TForm1::Edit6DblClick(TObject*) {
    state_.Score = StrToInt32Entry(Edit6->Text());
    Edit6->SetVisible(false);
    SpeedButton1->SetVisible(false);
}

void TForm1::SpeedButton1Click(TObject*) { RefillMovesAndTime(state_); }

void TForm1::FormMouseWheelDown(TObject*) { WheelNotchDown(state_); }

void TForm1::FormMouseWheelUp(TObject*) { WheelNotchUp(state_); }

void TForm1::FormKeyDown(TObject*, std::uint16_t& Key) { KeyDown(state_, random_, *this, Key); }

void TForm1::Timer2Timer(TObject*) { GravityTick(state_, *this); }

void TForm1::Timer3Timer(TObject*) { ClockTick(state_); }

void TForm1::Timer4Timer(TObject*) { DriftSpreadOffset(state_); }

void TForm1::SetTimerEnabled(TFlowTimer timer, bool enabled) {
    switch (timer) {
    case TFlowTimer::Frames: Timer1->SetEnabled(enabled); break;
    case TFlowTimer::Gravity: Timer2->SetEnabled(enabled); break;
    case TFlowTimer::Clock: Timer3->SetEnabled(enabled); break;
    }
}

void TForm1::PlaceExplosion(int row, int col) {
    // The picture is three cells square less a pixel: its corner one cell up and left of the
    // cell puts it over the cell and its neighbours.
    Image2->SetTop(CellTop(row - 1));
    Image2->SetLeft(CellLeft(col - 1));
}

void TForm1::SetExplosionVisible(bool visible) { Image2->SetVisible(visible); }

void TForm1::SetWelcomeVisible(bool visible) { Image3->SetVisible(visible); }

void TForm1::ShowMessage(const std::string& text) { grimstol::ShowMessage(QString::fromStdString(text)); }

TModalResult TForm1::AskQuestion(const std::string& text, const std::string& caption) {
    return MessageBox(QString::fromStdString(text), QString::fromStdString(caption)) == IdOk ? mrOk : mrCancel;
}

void TForm1::Terminate() {
    if (Application) Application->Terminate();
}

}  // namespace grimstol
