#pragma once
// What the program keeps of its windows between runs, in the user's settings: their sizes. And
// the part that lets a form grow while its list keeps showing whole rows.
#include <QLayout>
#include <QSettings>
#include <QSize>
#include <QString>

#include <functional>

class QFrame;
class QWidget;

namespace platform {

// The program's settings, as Settings() gives them: writes what it was given when it goes, and
// reports it when it could not (see SetSettingsReporter).
class SettingsFile : public QSettings {
public:
    SettingsFile();
    // Settings of their own under that path, for a settings file that must not be read.
    explicit SettingsFile(const QString& elsewhere);
    ~SettingsFile() override;
};

// The program's settings: one file in the program's folder of the user's configuration
// (~/.config/quelor/Quelor.conf), where an earlier version's ~/.config/Quelor.conf is moved once.
// It is read only when it and the lock beside it (Quelor.conf.lock) are regular files, or
// absent: anything else under those names (a pipe, a device) would hold the program up or feed
// it without end, so it is left alone, reported, and the settings start empty and are not kept.
SettingsFile Settings();

// Where the settings are kept, as the system names it.
QString SettingsPath();

// Who is told, once, that the settings could not be kept (a full or read-only disk, a settings
// file that is no file): a sentence for the user. The reporter says whether it could tell it (its
// window may be gone); a fault not told yet waits for the next reporter. Each new reporter may be
// told once; an empty one tells no one.
void SetSettingsReporter(std::function<bool(const QString& sentence)> reporter);

// The size to give a window: the one wanted, cut to the room (the screen less the window's frame),
// and never below the window's minimum, which wins on a screen too small for it.
QSize FitSize(QSize wanted, QSize minimum, QSize room);

// Gives the window the size saved under the key, fitted to the screen it opens on; false when
// nothing usable is saved, the window keeping its size.
bool RestoreFormSize(QWidget& window, const QString& key);
// Saves the window's size under the key: its normal size when it is maximized.
void SaveFormSize(const QWidget& window, const QString& key);

// For a form that can grow: it starts at the least size its layout needs, or at the size saved
// under the key, and its size is saved each time it is hidden.
void KeepFormSize(QWidget& window, const QString& key);

// Holds a list whose rows all have one height: the list takes the room's width and, of its height,
// as many whole rows as fit; what is left under it stays empty. It needs at least `minimumRows`.
class WholeRowsLayout : public QLayout {
public:
    WholeRowsLayout(QFrame* view, int rowHeight, int minimumRows = 1);
    ~WholeRowsLayout() override;

    void SetMinimumRows(int rows);
    // What the view is high beyond its rows and frame (a table's header and scroll bar), in pixels.
    void SetHeightBesideRows(int pixels);
    // A row's height, when the view's font changed.
    void SetRowHeight(int pixels);
    // The view's height for that many rows, its frame and header included.
    int HeightForRows(int rows) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    QFrame* view_;
    QLayoutItem* item_ = nullptr;
    int rowHeight_;
    int minimumRows_;
    int header_ = 0;
};

} // namespace platform
