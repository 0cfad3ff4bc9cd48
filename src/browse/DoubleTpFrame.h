#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;

// One style-model tile: the model's name as caption over two of its pictures
// side by side; a click on either picture opens the model.
class TDoubleTpFrame : public QWidget
{
    Q_OBJECT

public:
    // sender: the clicked image; id: the model's `KxID`; name: its name.
    using TModelClickEvent = std::function<void(QObject *sender, int id, const QString &name)>;

    TDoubleTpFrame(QWidget *owner, int modelId, const QString &modelName, int imageHeight, int imageWidth);

    // Shows an already decoded picture in slot 1 or 2; a null picture shows
    // nothing.
    void ShowPicture(int slot, const QImage &picture);

    void SetOnClick(TModelClickEvent callback) { m_onClick = std::move(callback); }
    void ImgKxTp1Click(QObject *sender);
    void GbKxMouseEnter();

    int ModelId() const { return m_modelId; }
    QString ModelName() const { return m_modelName; }
    // Whether slot 1 or 2 shows a picture.
    bool HasPicture(int slot) const;

protected:
    void enterEvent(QEnterEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *image(int slot) const;

    int m_modelId;
    QString m_modelName;
    TModelClickEvent m_onClick;

    QGroupBox *GbKx;
    QWidget *PnlDoubleTp;
    QLabel *ImgKxTp1;
    QLabel *ImgKxTp2;
};
