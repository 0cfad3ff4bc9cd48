#pragma once
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The main menu. It stands where the menu movie stood: it loads a layout file of
// ours (`Movie`), draws the menu from it and, when the user picks an entry, sends
// the same command words and arguments the movie sent (`FSCommand`). The
// decoration categories come from the host, one button each.
class FlashMenu : public QWidget
{
    Q_OBJECT
public:
    struct Category
    {
        QString code; // sent with "yangbanfenlei"
        QString name;
    };

    explicit FlashMenu(QWidget *parent = nullptr);

    // Loads the layout; a missing or unreadable file leaves the menu empty.
    void setMovie(const QString &fileName);
    QString movie() const { return m_movie; }
    bool isLoaded() const { return !m_layout.isEmpty(); }
    void setCategories(const QList<Category> &categories);
    // Starts the menu: it announces the installation's edition ("banben").
    void Play();
    // The edition the layout announces (1 when it names none).
    QString edition() const;

signals:
    void FSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    QPushButton *makeButton(const QString &caption, const QString &command, const QString &args,
                            const QString &role);
    QString resolveAsset(const QString &relative) const;
    void moveFocus(int dx, int dy);

    QString m_movie;
    QJsonObject m_layout;
    QList<Category> m_categories;
    QPixmap m_header;
    QWidget *m_content = nullptr;
    QList<QList<QPushButton *>> m_rows; // focus grid for the arrow keys
};
