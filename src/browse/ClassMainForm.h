#pragma once
#include "uDecoList.h"
#include "BandedForm.h"

class QGroupBox;
class QToolButton;
class TFlashFrame;
class TItemListFrame;
class TKxListFrame;
class TTpListFrame;
class TTpSearchFrame;

// The gallery of one decoration category: its style models as double tiles,
// its styles with the pictures of the selected one, and sixteen guide-topic
// buttons. Not modal; the single instance ClassMainForm lives for the whole run.
class TClassMainForm : public TBandedForm
{
    Q_OBJECT

public:
    // Topic buttons: caption and the code the database keeps the topic under.
    struct Topic
    {
        const char *caption;
        const char *code;
    };
    static const Topic kTopics[16];

    explicit TClassMainForm(QWidget *parent = nullptr);

    // Fills the window for the category with that code and shows it; an unknown
    // code gives "无效的样板类别！" and changes nothing.
    void ShowCategory(const QString &FlDm);

    void LoadStyleModels();
    void LoadStyles();
    void LoadStylePictures(int FgID);
    void FillPictureList();
    // The category's guide document on a topic, modal; none: nothing happens.
    void ShowKnowledgeDocument(const QString &code);

    void ModelTileClick(QObject *sender, int KxID, const QString &KxMc);
    // A picture tile clicked (or "浏览"): the viewer on the style's pictures.
    void PictureTileClick(QObject *sender, int TpID, int extra);
    void StyleItemSelect(QObject *sender, int FgID);

    int CategoryId() const { return m_flId; }
    const TTpGroup &StylePictureList() const { return m_group; }

    TKxListFrame *KxListFrame1;
    // The picture-name search box at the foot of the model list.
    TTpSearchFrame *TpSearchFrame1;
    TItemListFrame *ItemListFrame1;
    TTpListFrame *TpListFrame1;
    QToolButton *TopicButton(int n) const; // 1..16

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormActivate() override;

    int m_flId = 0;
    QString m_flMc;
    TTpGroup m_group;
    QList<QToolButton *> m_topicButtons;
};

extern TClassMainForm *ClassMainForm;
