/*
 * Builds the non-modal style-model window and loads it on demand. The constructor puts two picture
 * grids on the left, the budget button, video panel and movie frame in a band at the top right,
 * and two document frames below; FormCreate wires the grids to the handlers. ShowKx stores the
 * category and model ids, loads notes, pictures and highlights while the database is open, refills
 * both grids and brings the window up. Highlight tiles open a viewer through ShowHighlight or
 * LdTpBrowserForm, favourites go to TFavourites, and activation starts and stops the movie and the
 * video.
 */
#include "KxMainForm.h"
#include "DataMod.h"
#include "Favourites.h"
#include "FlashFrame.h"
#include "GalleryData.h"
#include "LdTpBrowserForm.h"
#include "TpBrowserForm.h"
#include "TpListFrame.h"
#include "TransientWindows.h"
#include "VideoPanel.h"
#include "WjBrowserFrame.h"
#include "uPubDefine.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

TKxMainForm *KxMainForm = nullptr;

namespace {

// The glyphs of the budget button and the video buttons, drawn here.
QIcon glyph(int which, int size)
{
    // Transparent square canvas; every coordinate below is a fraction of size, so the glyph scales
    // with it.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor warm("#c8693a"), dark("#5a3a25");
    const qreal s = size;
    switch (which) {
    // At size 32 the sheet is about 19 by 26 pixels at (3.8, 2.6), its four rule lines sit at 25,
    // 40, 55 and 70 percent of the height, and the coin is a 14-pixel circle at (16, 16)
    // overlapping the sheet's lower right.
    case 0: { // a budget sheet with a coin
        p.setPen(QPen(dark, s / 16));
        p.setBrush(QColor("#fffaf2"));
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.08, s * 0.58, s * 0.8), s / 12, s / 12);
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(s * 0.22, s * (0.25 + i * 0.15)), QPointF(s * 0.58, s * (0.25 + i * 0.15)));
        p.setBrush(warm);
        p.setPen(QPen(dark, s / 20));
        p.drawEllipse(QRectF(s * 0.5, s * 0.5, s * 0.44, s * 0.44));
        p.setPen(QPen(Qt::white, s / 14));
        QFont f = p.font();
        f.setPixelSize(int(s * 0.3));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(s * 0.5, s * 0.5, s * 0.44, s * 0.44), Qt::AlignCenter, QStringLiteral("￥"));
        break;
    }
    case 1: // play
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        // A right-pointing triangle from 30 percent across to its tip at 80 percent, vertically
        // centred.
        p.drawPolygon(QPolygonF({QPointF(s * 0.3, s * 0.2), QPointF(s * 0.8, s * 0.5), QPointF(s * 0.3, s * 0.8)}));
        break;
    case 2: // pause
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        // Two bars 15 percent wide with a gap from 43 to 57 percent.
        p.drawRect(QRectF(s * 0.28, s * 0.22, s * 0.15, s * 0.56));
        p.drawRect(QRectF(s * 0.57, s * 0.22, s * 0.15, s * 0.56));
        break;
    // Any other value draws the stop square, which covers the middle 46 percent.
    default: // stop
        p.setPen(Qt::NoPen);
        p.setBrush(warm);
        p.drawRect(QRectF(s * 0.27, s * 0.27, s * 0.46, s * 0.46));
        break;
    }
    return QIcon(pm);
}

QToolButton *videoButton(const QString &name, int picture)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    // An 18-pixel glyph in a 25-pixel square button.
    b->setIcon(glyph(picture, 18));
    b->setFixedSize(25, 25);
    return b;
}

} // namespace

TKxMainForm::TKxMainForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("KxMainForm"));
    setWindowTitle(QStringLiteral("款型明细"));
    resize(790, 530);

    // Grid 1 lists the model pictures, grid 2 the highlight schemes.
    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    TpListFrame2 = new TTpListFrame;
    TpListFrame2->setObjectName(QStringLiteral("TpListFrame2"));
    auto *highlightBox = uFormParts::GroupPanel(QStringLiteral("亮点装饰方法"), TpListFrame2);
    // Fixed height, so only the picture group stretches with the window.
    highlightBox->setFixedHeight(230);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(uFormParts::GroupPanel(QStringLiteral("款型图片"), TpListFrame1), 1);
    left->addWidget(highlightBox);
    auto *leftHost = new QWidget;
    // The left column is fixed at 337 pixels; the right side takes the remaining width through its
    // stretch factor below.
    leftHost->setFixedWidth(337);
    leftHost->setLayout(left);

    BtnEnterBudg = new QToolButton;
    BtnEnterBudg->setObjectName(QStringLiteral("BtnEnterBudg"));
    BtnEnterBudg->setText(QStringLiteral("进入预算"));
    BtnEnterBudg->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnEnterBudg->setIconSize(QSize(32, 32));
    BtnEnterBudg->setFixedSize(202, 55);
    QFont big = BtnEnterBudg->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    BtnEnterBudg->setFont(big);
    connect(BtnEnterBudg, &QToolButton::clicked, this, &TKxMainForm::BtnEnterBudgClick);

    PnlVideo = new VideoPanel;
    PnlVideo->setObjectName(QStringLiteral("PnlVideo"));
    PnlVideo->setMinimumSize(200, 104);
    // Glyph 1 is play, 2 pause, and 3 falls through to the stop square.
    bsSkinSpeedButton1 = videoButton(QStringLiteral("bsSkinSpeedButton1"), 1);
    bsSkinSpeedButton2 = videoButton(QStringLiteral("bsSkinSpeedButton2"), 2);
    bsSkinSpeedButton3 = videoButton(QStringLiteral("bsSkinSpeedButton3"), 3);
    connect(bsSkinSpeedButton1, &QToolButton::clicked, this, &TKxMainForm::bsSkinSpeedButton1Click);
    connect(bsSkinSpeedButton2, &QToolButton::clicked, this, &TKxMainForm::bsSkinSpeedButton2Click);
    connect(bsSkinSpeedButton3, &QToolButton::clicked, this, &TKxMainForm::bsSkinSpeedButton3Click);
    auto *videoBar = new QHBoxLayout;
    videoBar->setContentsMargins(0, 0, 0, 0);
    videoBar->addWidget(bsSkinSpeedButton1);
    videoBar->addWidget(bsSkinSpeedButton2);
    videoBar->addWidget(bsSkinSpeedButton3);
    videoBar->addStretch(1);
    auto *videoBox = new QGroupBox(QStringLiteral("视频文件"));
    auto *vl = new QVBoxLayout(videoBox);
    vl->setContentsMargins(4, 6, 4, 4);
    vl->setSpacing(2);
    vl->addWidget(PnlVideo, 1);
    vl->addLayout(videoBar);

    auto *controls = new QVBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(BtnEnterBudg);
    controls->addWidget(videoBox, 1);
    auto *controlsHost = new QWidget;
    controlsHost->setFixedWidth(202);
    controlsHost->setLayout(controls);

    FlashFrame1 = new TFlashFrame;
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    auto *band = new QHBoxLayout;
    band->setContentsMargins(0, 0, 0, 0);
    band->addWidget(controlsHost);
    band->addWidget(FlashFrame1, 1);
    auto *bandHost = new QWidget;
    // A fixed band; below it the materials document takes the spare height while the furnishing
    // document keeps 230 pixels.
    bandHost->setFixedHeight(219);
    bandHost->setLayout(band);

    WjBrowserFrame1 = new TWjBrowserFrame;
    WjBrowserFrame1->setObjectName(QStringLiteral("WjBrowserFrame1"));
    WjBrowserFrame2 = new TWjBrowserFrame;
    WjBrowserFrame2->setObjectName(QStringLiteral("WjBrowserFrame2"));
    auto *furnishing = uFormParts::GroupPanel(QStringLiteral("家具软装说明"), WjBrowserFrame2);
    furnishing->setFixedHeight(230);
    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(bandHost);
    right->addWidget(uFormParts::GroupPanel(QStringLiteral("用材说明"), WjBrowserFrame1), 1);
    right->addWidget(furnishing);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->addWidget(leftHost);
    outer->addLayout(right, 1);

    // Called last, once every child frame exists.
    FormCreate();
}

void TKxMainForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    // The picture grid's wiring is left to uFormParts, bound to this form's picture list.
    uFormParts::WirePictureTiles(TpListFrame1, m_pictures, false);
    // Highlight tiles carry their scheme document as the extra value, which these handlers forward
    // as LdSm.
    TpListFrame2->SetOnClick([this](QObject *s, int key, int extra) { HighlightTileClick(s, key, extra); });
    TpListFrame2->SetOnFavourite(
        [this](QObject *s, int key, int extra, const QString &name) { HighlightTileFavourite(s, key, extra, name); });
    TpListFrame2->SetOnBrowse(
        [this](QObject *s, int key, int extra, const QString &name) { HighlightTileBrowse(s, key, extra, name); });
    // No remove callbacks: "不要了" stays hidden on both grids.
    for (TTpListFrame *grid : {TpListFrame1, TpListFrame2}) {
        // Both grids use 5-pixel gaps.
        grid->SetHorzGap(5);
        grid->SetVertGap(5);
    }
}

QString TKxMainForm::VideoFile()
{
    // Built on each call from the asset folder.
    return uPubDefine::AssetDir() + QStringLiteral("/Video/宣传动画6.avi");
}

void TKxMainForm::ShowKx(int FlID, int KxID, const QString &caption)
{
    // The ids are stored first because the loaders below read m_kxId.
    m_flId = FlID;
    m_kxId = KxID;
    m_caption = caption;
    setWindowTitle(caption);
    // Loading precedes filling, so each grid is rebuilt from the lists just read.
    LoadModelDocuments();
    LoadModelPictures();
    LoadHighlightPictures();
    FillPictureList();
    FillHighlightList();
    TpListFrame1->Arrange();
    TpListFrame2->Arrange();
    // Enabled only while a budget callback is set.
    BtnEnterBudg->setEnabled(bool(ShowKxBudget));
    TransientWindows::BringUp(this);
}

void TKxMainForm::LoadModelDocuments()
{
    // With no open database the notes are default-constructed, and both frames show those.
    const TGalleryData::ModelNotes notes = TDM::IsOpen() ? TGalleryData(DM->ACon).Notes(m_kxId) : TGalleryData::ModelNotes{};
    WjBrowserFrame1->ShowDocument(notes.YcSm);
    WjBrowserFrame2->ShowDocument(notes.RzSm);
}

void TKxMainForm::LoadModelPictures()
{
    // Cleared first, so with no open database the grid ends up empty rather than showing the
    // previous model.
    m_pictures.Clear();
    if (TDM::IsOpen())
        TGalleryData(DM->ACon).ModelPictures(m_kxId, m_pictures);
}

void TKxMainForm::LoadHighlightPictures()
{
    m_highlights.Clear();
    if (TDM::IsOpen())
        TGalleryData(DM->ACon).ModelHighlights(m_kxId, m_highlights);
}

void TKxMainForm::FillPictureList()
{
    TpListFrame1->FillFromGroup(m_pictures);
}

void TKxMainForm::FillHighlightList()
{
    // Each tile hands its scheme's document LdSm back as its extra value.
    TpListFrame2->Clear();
    for (int i = 0; i < m_highlights.Count(); ++i) {
        TLdTpItem item;
        // Copies entry i into the local item.
        m_highlights.GetItem(i, item);
        // The fifth argument becomes the tile's extra value.
        TpListFrame2->AddPicture(item.TpID, item.TpMc, item.TpLx, item.SxTp, item.LdSm);
    }
    TpListFrame2->Arrange();
}

void TKxMainForm::PictureTileClick(QObject *, int TpID, int)
{
    uFormParts::OpenPicture(m_pictures, TpID, false);
}

void TKxMainForm::PictureTileFavourite(QObject *, int TpID, int, const QString &TpMc)
{
    AddFavouritePicture(TpID, TpMc);
}

void TKxMainForm::HighlightTileClick(QObject *, int TpID, int LdSm)
{
    // A ShowHighlight callback takes precedence; without it the global viewer is used if it
    // exists, and otherwise the click does nothing.
    if (ShowHighlight) {
        ShowHighlight(m_highlights, TpID, LdSm);
    } else if (LdTpBrowserForm) {
        // The viewer keeps its own copy of the list.
        LdTpBrowserForm->SetGroup(&m_highlights);
        // Opens modally with the side list shown; this call returns once the viewer closes.
        LdTpBrowserForm->ShowLdTp(TpID, LdSm, true);
    }
}

void TKxMainForm::HighlightTileBrowse(QObject *sender, int TpID, int LdSm, const QString &)
{
    // The scheme name is dropped, so browsing behaves exactly like a click.
    HighlightTileClick(sender, TpID, LdSm);
}

void TKxMainForm::HighlightTileFavourite(QObject *, int TpID, int LdSm, const QString &TpMc)
{
    AddFavouriteHighlight(TpID, LdSm, TpMc);
}

void TKxMainForm::AddFavouritePicture(int TpID, const QString &TpMc)
{
    TFavourites::AddPicture(TpID, TpMc);
}

void TKxMainForm::AddFavouriteHighlight(int TpID, int LdSm, const QString &TpMc)
{
    TFavourites::AddHighlight(TpID, LdSm, TpMc);
}

void TKxMainForm::BtnEnterBudgClick()
{
    // Without the callback the click does nothing, in line with the button's disabled state.
    if (ShowKxBudget)
        ShowKxBudget(m_flId, m_kxId);
}

void TKxMainForm::bsSkinSpeedButton1Click()
{
    PnlVideo->Play();
}

void TKxMainForm::bsSkinSpeedButton2Click()
{
    PnlVideo->TogglePause();
}

// The third button shows a stop sign: it stops the video.
void TKxMainForm::bsSkinSpeedButton3Click()
{
    PnlVideo->Stop();
}

void TKxMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Both grids are arranged again every time the window is shown.
    TpListFrame1->Arrange();
    TpListFrame2->Arrange();
    // The 32-pixel budget glyph matches the icon size set in the constructor.
    BtnEnterBudg->setIcon(glyph(0, 32));
    // Checked again here because the callback may be set after ShowKx.
    BtnEnterBudg->setEnabled(bool(ShowKxBudget));
}

void TKxMainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // uFormParts decides from the event when to call each of the two handlers.
    uFormParts::FollowActivation(this, event, [this] { FormActivate(); }, [this] { FormDeactivate(); });
}

void TKxMainForm::FormActivate()
{
    // Movies come from the style-model folder, and a random one plays on each activation.
    FlashFrame1->SetMovieFolder(QStringLiteral("Flash/ZxKx/"));
    FlashFrame1->PlayRandomMovie();
    // Each activation (also the return from a viewer) starts the video afresh.
    PnlVideo->PlayFromStart(VideoFile());
}

void TKxMainForm::FormDeactivate()
{
    // Only the movie stops; the video panel is left as it is.
    FlashFrame1->StopMovie();
}
