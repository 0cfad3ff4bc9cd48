#pragma once
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QScrollArea;

// The main menu. It stands where the menu movie stood: it loads a layout file of
// ours (`Movie`), draws the menu from it and, when the user picks an entry, sends
// the same command words and arguments the movie sent (`FSCommand`). The
// decoration categories come from the host, one button each. The arrow keys
// move between the buttons as they are drawn; the page scrolls when the screen
// is too small for it.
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

    // Loads the layout; a missing or unreadable file leaves the menu empty and
    // says why in loadError().
    void setMovie(const QString &fileName);
    QString movie() const { return m_movie; }
    bool isLoaded() const { return !m_layout.isEmpty(); }
    // Why the layout did not load ("" once it has).
    QString loadError() const { return m_loadError; }
    void setCategories(const QList<Category> &categories);
    // A line shown where the categories stand (e.g. why there are none).
    void setNotice(const QString &text);
    // Starts the menu: it announces the installation's edition ("banben") and
    // gives the first category the focus.
    void Play();
    // The edition the layout announces (1 when it names none).
    QString edition() const;

signals:
    void FSCommand(const QString &command, const QString &args);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MenuPage;
    void rebuild();
    QPushButton *makeButton(const QString &caption, const QString &command, const QString &args,
                            const QString &role);
    QString resolveAsset(const QString &relative) const;
    void moveFocus(QPushButton *from, int key);
    void paintPage(QWidget *page);
    QPushButton *firstButton() const;

    QString m_movie;
    QString m_loadError;
    QString m_notice;
    QJsonObject m_layout;
    QList<Category> m_categories;
    QPixmap m_header;
    QScrollArea *m_scroll = nullptr;
    QList<QList<QPushButton *>> m_rows; // the buttons by row, top to bottom
    QList<QPushButton *> m_categoryButtons;
};
