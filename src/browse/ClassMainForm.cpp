/*
 * Builds the style-model gallery window for one category. Model tiles and the picture search box
 * sit on the left; sixteen topic buttons and the style list with its pictures sit on the right,
 * under the decoration bands. ShowCategory looks up a category code, fills the model tiles and
 * styles from TGalleryData and selects the first style. That style's pictures go into m_group,
 * which both the picture list and the picture tiles read. Topic buttons open the category's
 * knowledge document through the document link opener.
 */
#include "ClassMainForm.h"
#include "DataMod.h"
#include "FlashFrame.h"
#include "GalleryData.h"
#include "ItemListFrame.h"
#include "KxListFrame.h"
#include "KxMainForm.h"
#include "SkinMessage.h"
#include "TpListFrame.h"
#include "TpSearchFrame.h"
#include "TransientWindows.h"
#include "WjBrowserFrame.h"
#include "WjLinkOpener.h"
#include "uFormParts.h"
#include "uPubutils.h"
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

TClassMainForm *ClassMainForm = nullptr;

// Each entry pairs a button caption with a code. The button for topic n, counting from 1, uses
// entry n - 1, and TopicDocument looks its code up within the current category.
const TClassMainForm::Topic TClassMainForm::kTopics[16] = {
    {"设计步骤", "shejibuzhou"},     {"空间布局", "kongjianbuju"},      {"局部亮点", "jubuliangdian"},
    {"色调考虑", "sediaokaolv"},     {"前后对比", "qianhouduibi"},      {"水电设计", "shuidiansheji"},
    {"灯具选择", "dengjuxuanze"},    {"影音配置", "yingyinpeizhi"},     {"网络科技", "wangluokeji"},
    {"简法风水", "jianfafengshui"},  {"安全监控", "anquanjiankong"},    {"环境环保", "guanyuhuanbao"},
    {"选择施工方", "xuanzeshigongfang"}, {"矛盾处理", "maodunchuli"}, {"流程与验收", "liuchengyuyanshou"},
    {"监理事项", "jianlishixiang"},
};

namespace {

// A topic's icon: a warm tile carrying the caption's first character.
QIcon topicIcon(int n, const QString &caption)
{
    // Four tones cycle by topic index, so topic 5 (index 4) gets the same tone as topic 1.
    static const QColor tones[] = {QColor("#c8693a"), QColor("#8b5a3c"), QColor("#b5523b"), QColor("#7d8f69")};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 32);
    // The tile fades from a lighter tone at the top to the plain tone at the bottom, and its
    // outline uses a darker tone.
    g.setColorAt(0, tones[n % 4].lighter(125));
    g.setColorAt(1, tones[n % 4]);
    p.setBrush(g);
    p.setPen(QPen(tones[n % 4].darker(130), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont f = p.font();
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Only the caption's first character is drawn; for example, 设计步骤 shows 设.
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}


} // namespace

TClassMainForm::TClassMainForm(QWidget *parent)
    : TBandedForm(QStringLiteral("Flash/ZxYb"), parent, Qt::Window)
{
    setObjectName(QStringLiteral("ClassMainForm"));
    resize(677, 457);

    // The band frames are made here, and TBandedForm plays and stops them with activation.
    FlashFrame1 = new TFlashFrame;
    FlashFrame1->setObjectName(QStringLiteral("FlashFrame1"));
    FlashFrame2 = new TFlashFrame;
    FlashFrame2->setObjectName(QStringLiteral("FlashFrame2"));
    KxListFrame1 = new TKxListFrame;
    KxListFrame1->setObjectName(QStringLiteral("KxListFrame1"));
    ItemListFrame1 = new TItemListFrame;
    ItemListFrame1->setObjectName(QStringLiteral("ItemListFrame1"));
    TpListFrame1 = new TTpListFrame;
    TpListFrame1->setObjectName(QStringLiteral("TpListFrame1"));
    TpSearchFrame1 = new TTpSearchFrame;
    TpSearchFrame1->setObjectName(QStringLiteral("TpSearchFrame1"));
    TpSearchFrame1->setFixedHeight(73);

    auto *band = new QHBoxLayout;
    band->setSpacing(0);
    // The first band and the left column are both 337 pixels wide, so their edges line up.
    FlashFrame1->setFixedWidth(337);
    band->addWidget(FlashFrame1);
    band->addWidget(FlashFrame2, 1);
    auto *bandHost = new QWidget;
    bandHost->setFixedHeight(108);
    bandHost->setLayout(band);
    band->setContentsMargins(0, 0, 0, 0);

    auto *left = new QVBoxLayout;
    left->addWidget(uFormParts::GroupPanel(QStringLiteral("款型列表"), KxListFrame1), 1);
    left->addWidget(TpSearchFrame1);
    auto *leftHost = new QWidget;
    leftHost->setFixedWidth(337);
    leftHost->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);

    // Topic buttons: rows of four after a 50-pixel spacer, 25 pixels apart.
    auto topicRow = [this](int first, int height) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(25);
        // This adds 25 pixels, and the layout's spacing of 25 follows it, so the first button
        // starts 50 pixels in.
        row->addSpacing(50 - 25);
        // Each row covers topics first to first + 3, so first can be at most 13 to stay inside
        // kTopics.
        for (int n = first; n < first + 4; ++n) {
            const QString caption = QString::fromUtf8(kTopics[n - 1].caption);
            auto *b = new QToolButton;
            b->setObjectName(QStringLiteral("bsSkinSpeedButton%1").arg(n));
            b->setText(caption);
            b->setIcon(topicIcon(n - 1, caption));
            // The 40-pixel rows get 32-pixel icons; the 25-pixel construction row gets 18-pixel
            // ones.
            b->setIconSize(height >= 40 ? QSize(32, 32) : QSize(18, 18));
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            b->setFixedSize(120, height);
            const QString code = QString::fromLatin1(kTopics[n - 1].code);
            // The code is captured by value. The category used is whatever m_flId holds when the
            // button is clicked.
            connect(b, &QToolButton::clicked, this, [this, code] { ShowKnowledgeDocument(code); });
            m_topicButtons.append(b);
            row->addWidget(b);
        }
        row->addStretch(1);
        return row;
    };
    auto *design = new QGroupBox(QStringLiteral("设计相关区"));
    auto *dl = new QVBoxLayout(design);
    dl->setContentsMargins(4, 8, 4, 4);
    // Three rows give topics 1 to 12 in the design area; topics 13 to 16 form the construction row
    // below.
    for (int first : {1, 5, 9})
        dl->addLayout(topicRow(first, 40));
    auto *build = new QGroupBox(QStringLiteral("施工相关区"));
    auto *bl = new QVBoxLayout(build);
    bl->setContentsMargins(4, 8, 4, 4);
    bl->addLayout(topicRow(13, 25));

    auto *styles = uFormParts::GroupPanel(QStringLiteral("装修风格馆"), ItemListFrame1);
    styles->setFixedWidth(140);
    auto *lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(styles);
    lower->addWidget(uFormParts::GroupPanel(QStringLiteral("风格馆图库"), TpListFrame1), 1);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(design);
    right->addWidget(build);
    right->addLayout(lower, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(leftHost);
    body->addLayout(right, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->addWidget(bandHost);
    outer->addLayout(body, 1);

    FormCreate();
}

QToolButton *TClassMainForm::TopicButton(int n) const
{
    // n counts from 1. A value out of range gives a null pointer through QList::value.
    return m_topicButtons.value(n - 1);
}

void TClassMainForm::FormCreate()
{
    uPubutils::FitFormToWorkArea(this);
    KxListFrame1->SetOnClick([this](QObject *s, int id, const QString &name) { ModelTileClick(s, id, name); });
    // The picture tiles are wired to the same m_group that the style selection fills.
    uFormParts::WirePictureTiles(TpListFrame1, m_group, true);
    TpListFrame1->SetHorzGap(10);
    TpListFrame1->SetVertGap(8);
    ItemListFrame1->SetLabelAlignment(2);
    ItemListFrame1->SetHighlightColor(QColor(166, 202, 240)); // 15780518
    ItemListFrame1->SetOnSelect([this](QObject *s, int id) { StyleItemSelect(s, id); });
}

void TClassMainForm::ShowCategory(const QString &FlDm)
{
    // A closed data module is treated like an unknown code: the error message shows and the window
    // keeps its previous category.
    const std::optional<TGalleryData::Category> category =
        TDM::IsOpen() ? TGalleryData(DM->ACon).FindCategory(FlDm) : std::nullopt;
    if (!category) {
        SkinMessage::MessageDlg(QStringLiteral("无效的样板类别！"), SkinMessage::Error);
        return;
    }
    // The id is stored before any loading because the loaders read m_flId.
    m_flId = category->FlID;
    m_flMc = category->FlMc;
    setWindowTitle(m_flMc);
    LoadStyleModels();
    LoadStyles();
    // Both lists are arranged after loading so their tiles lay out for the new contents before a
    // style is selected.
    KxListFrame1->Arrange();
    ItemListFrame1->Arrange();
    if (ItemListFrame1->Count() > 0) {
        ItemListFrame1->SelectIndex(0);
    } else {
        // No styles: no pictures of the last category stay behind.
        m_group.Clear();
        FillPictureList();
    }
    TransientWindows::BringUp(this);
}

void TClassMainForm::LoadStyleModels()
{
    KxListFrame1->Clear();
    // This reads DM->ACon without checking whether it is open. It runs only after ShowCategory has
    // found the category, which needs the data module open.
    for (const TGalleryData::ModelTile &t : TGalleryData(DM->ACon).Models(m_flId))
        KxListFrame1->AddModel(t.KxID, t.KxMc, t.kind1, t.kind2, t.picture1, t.picture2);
}

void TClassMainForm::LoadStyles()
{
    ItemListFrame1->Clear();
    for (const TGalleryData::Style &s : TGalleryData(DM->ACon).Styles(m_flId))
        ItemListFrame1->AddItem(s.FgID, s.FgMc);
}

void TClassMainForm::StyleItemSelect(QObject *, int FgID)
{
    // The order matters: the pictures go into m_group first, then the list is filled from it.
    LoadStylePictures(FgID);
    FillPictureList();
}

void TClassMainForm::LoadStylePictures(int FgID)
{
    TGalleryData(DM->ACon).StylePictures(FgID, m_group);
}

void TClassMainForm::FillPictureList()
{
    TpListFrame1->FillFromGroup(m_group);
}

void TClassMainForm::ModelTileClick(QObject *, int KxID, const QString &KxMc)
{
    // When no KxMainForm exists, the click is ignored.
    if (KxMainForm)
        KxMainForm->ShowKx(m_flId, KxID, KxMc);
}

void TClassMainForm::PictureTileClick(QObject *, int TpID, int)
{
    // The picture is opened by its id within m_group. The tile's third argument is not used.
    uFormParts::OpenPicture(m_group, TpID, true);
}

void TClassMainForm::ShowKnowledgeDocument(const QString &code)
{
    if (!TDM::IsOpen())
        return;
    // When the category has no document for this topic, the click does nothing.
    if (const std::optional<int> doc = TGalleryData(DM->ACon).TopicDocument(m_flId, code))
        TWjBrowserFrame::LinkOpener().OpenDocument(*doc, this);
}

void TClassMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The lists are arranged again on every show, so the tiles fit the window as it is displayed.
    KxListFrame1->Arrange();
    ItemListFrame1->Arrange();
}

void TClassMainForm::FormActivate()
{
    // The base call comes first so the bands start playing, and the search history is reloaded
    // after it.
    TBandedForm::FormActivate();
    // Searches saved meanwhile by the library hub's picture box show here too.
    TpSearchFrame1->ReloadHistory();
}
