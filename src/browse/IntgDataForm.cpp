/*
 * Builds the library hub: a decoration strip at the top, then a left column with three library
 * buttons over a second strip, and a search area holding five search boxes. Each button opens
 * another library window through that window's global pointer and does nothing while the pointer
 * is null. The search boxes are placed by hand in a zigzag, and an event filter on the search area
 * centres them again on every resize. The icons load once at creation and are set on the buttons
 * each time the window is shown.
 */
#include "IntgDataForm.h"
#include "ClSearchFrame.h"
#include "ClSearchResultForm.h"
#include "FgWjSearchFrame.h"
#include "FlashFrame.h"
#include "TpSearchFrame.h"
#include "TpSearchResultForm.h"
#include "TransientWindows.h"
#include "WjBrowserForm.h"
#include "WjSearchFrame.h"
#include "XmSearchFrame.h"
#include "uPubDefine.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TIntgDataForm *IntgDataForm = nullptr;

namespace {

// Left and top of each box within the search area, from the top down.
constexpr QPoint kBoxPlaces[] = {{40, 70}, {120, 160}, {200, 250}, {120, 340}, {40, 430}};
// Every search box gets this size; placeSearchBoxes also uses it to measure how far the zigzag
// reaches.
constexpr QSize kBoxSize(350, 56);

QPushButton *dataButton(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedSize(139, 43);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TIntgDataForm::TIntgDataForm(QWidget *parent)
    : TBandedForm(QStringLiteral("Flash/ZhZl"), parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("IntgDataForm"));
    setWindowTitle(QStringLiteral("综合资料库"));
    resize(676, 515);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(4);
    FlashFrame1 = new TFlashFrame;
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    outer->addWidget(TFlashFrame::InStrip(FlashFrame1, 122, this));
    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    outer->addLayout(body, 1);

    auto *left = new QWidget(this);
    left->setFixedWidth(334);
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(4);
    GroupData = new QGroupBox(QStringLiteral("资料区"), left);
    GroupData->setObjectName(QStringLiteral("GroupData"));
    auto *gl = new QVBoxLayout(GroupData);
    gl->setContentsMargins(0, 14, 0, 10);
    gl->setSpacing(10);
    BtnClData = dataButton("BtnClData", "材料库", GroupData);
    BtnTpData = dataButton("BtnTpData", "图片库", GroupData);
    BtnFgData = dataButton("BtnFgData", "法律法规库", GroupData);
    for (QPushButton *b : {BtnClData, BtnTpData, BtnFgData})
        gl->addWidget(b, 0, Qt::AlignHCenter);
    FlashFrame2 = new TFlashFrame;
    FlashFrame2->setObjectName(QStringLiteral("FlashFrame2"));
    ll->addWidget(GroupData, 1);
    ll->addWidget(TFlashFrame::InStrip(FlashFrame2, 250, left));
    body->addWidget(left);

    GroupSearch = new QGroupBox(QStringLiteral("检索区"), this);
    GroupSearch->setObjectName(QStringLiteral("GroupSearch"));
    // Without this filter, placeSearchBoxes never runs and the five boxes are never placed.
    GroupSearch->installEventFilter(this);
    ClSearchFrame1 = new TClSearchFrame(GroupSearch);
    XmSearchFrame1 = new TXmSearchFrame(GroupSearch);
    TpSearchFrame1 = new TTpSearchFrame(GroupSearch);
    FgWjSearchFrame1 = new TFgWjSearchFrame(GroupSearch);
    WjSearchFrame1 = new TWjSearchFrame(GroupSearch);
    body->addWidget(GroupSearch, 1);

    connect(BtnClData, &QPushButton::clicked, this, &TIntgDataForm::BtnClDataClick);
    connect(BtnTpData, &QPushButton::clicked, this, &TIntgDataForm::BtnTpDataClick);
    connect(BtnFgData, &QPushButton::clicked, this, &TIntgDataForm::BtnFgDataClick);
    FormCreate();
}

void TIntgDataForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    // The icons are loaded once here; FormShow sets entries 0, 1 and 2 of this list as the button
    // glyphs.
    ImageList1 = uPubutils::LoadImageList(QDir(uPubDefine::AssetDir()).filePath(QStringLiteral("Picture/资料区图标.png")),
                                          QSize(32, 32));
}

void TIntgDataForm::placeSearchBoxes()
{
    QWidget *boxes[] = {ClSearchFrame1, XmSearchFrame1, TpSearchFrame1, FgWjSearchFrame1, WjSearchFrame1};
    // The zigzag keeps its shape; spare room goes round it evenly.
    const int spanW = kBoxPlaces[2].x() + kBoxSize.width() - kBoxPlaces[0].x();
    // With the places above, the zigzag spans 200+350-40 = 510 pixels across and 430+56-70 = 416
    // pixels down.
    const int spanH = kBoxPlaces[4].y() + kBoxSize.height() - kBoxPlaces[0].y();
    // For example, a search area 600 wide gives (600-510)/2 = 45, so dx = 5 and the leftmost boxes
    // sit at 45. A narrower area clamps the margin to 0, which puts the leftmost boxes at 0.
    const int dx = std::max(0, (GroupSearch->width() - spanW) / 2) - kBoxPlaces[0].x();
    // The top margin never drops below 14. For example, a height of 450 gives (450-416)/2 = 17, so
    // dy = -53 and the top box sits at 17.
    const int dy = std::max(14, (GroupSearch->height() - spanH) / 2) - kBoxPlaces[0].y();
    for (int i = 0; i < 5; ++i)
        boxes[i]->setGeometry(QRect(kBoxPlaces[i] + QPoint(dx, dy), kBoxSize));
}

bool TIntgDataForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GroupSearch && event->type() == QEvent::Resize)
        placeSearchBoxes();
    // Returns the base result, so the resize is passed on and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void TIntgDataForm::ShowLibrary()
{
    TransientWindows::BringUp(this);
}

void TIntgDataForm::showEvent(QShowEvent *event)
{
    // The base show runs first; the glyphs are then set again on every show.
    QWidget::showEvent(event);
    FormShow();
}

void TIntgDataForm::FormShow()
{
    uPubutils::SetButtonGlyph(ImageList1, 0, BtnClData);
    uPubutils::SetButtonGlyph(ImageList1, 1, BtnTpData);
    uPubutils::SetButtonGlyph(ImageList1, 2, BtnFgData);
}

void TIntgDataForm::BtnClDataClick()
{
    // Each library button does nothing while the pointer to its target window is null.
    if (ClSearchResultForm)
        ClSearchResultForm->ShowLibrary(true);
}

void TIntgDataForm::BtnTpDataClick()
{
    if (TpSearchResultForm)
        TpSearchResultForm->ShowWithTree(true);
}

void TIntgDataForm::BtnFgDataClick()
{
    // This shows the regulations tree without a result list, the reverse of what the regulation
    // search box asks for.
    if (WjBrowserForm)
        WjBrowserForm->ShowPanels(true, false); // the regulations tree without the result list
}
