#include "ExtDlgs.h"
#include "Application.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vcl {

namespace {

TSaveDialogResponder gResponder;

// "Bitmap|*.bmp|JPEG|*.jpg" in Qt's form "Bitmap (*.bmp)"; several
// patterns of one type are separated by ";" there and by blanks here.
QStringList NameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return result;
}

void ShowPreview(QLabel *preview, const QString &path)
{
    preview->clear();
    if (!QFileInfo(path).isFile())
        return;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize box = preview->contentsRect().size();
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return;
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview->setPixmap(QPixmap::fromImage(image));
}

// Qt's own size cuts "Suchen in:" to the folder's last letters: wide
// enough for the whole folder instead, and taller, as the screen allows.
void FitToFolder(QFileDialog &dialog)
{
    auto *lookIn = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo"));
    const QScreen *screen = dialog.screen();
    if (!lookIn || !screen || !dialog.layout())
        return;
    dialog.resize(dialog.sizeHint());
    dialog.layout()->activate();
    QStyleOptionComboBox option;
    option.initFrom(lookIn);
    option.editable = lookIn->isEditable();
    option.frame = lookIn->hasFrame();
    const int field =
        lookIn->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, lookIn).width();
    // The folder's icon stands before its name.
    const int wanted = lookIn->fontMetrics().horizontalAdvance(lookIn->currentText()) + lookIn->iconSize().width() +
                       lookIn->fontMetrics().averageCharWidth() * 2;
    const QSize most = screen->availableGeometry().size() * 9 / 10;
    const QSize least = QSize(800, 560).boundedTo(most);
    dialog.resize(QSize(std::clamp(dialog.width() + wanted - field, least.width(), most.width()),
                        std::clamp(dialog.height(), least.height(), most.height()))
                      .expandedTo(dialog.minimumSizeHint()));
}

} // namespace

void SetSaveDialogResponder(TSaveDialogResponder responder) { gResponder = std::move(responder); }

TSavePictureDialog::TSavePictureDialog(QObject *owner) : QObject(owner) {}

// Qt's rule for a typed name: the suffix goes on when the last path
// component has no dot at all and the name is not a folder.
QString TSavePictureDialog::WithDefaultExt(const QString &name) const
{
    const QFileInfo info(name);
    if (name.isEmpty() || FDefaultExt.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.')))
        return name;
    return name + QLatin1Char('.') + FDefaultExt;
}

bool TSavePictureDialog::Execute()
{
    if (!gResponder)
        return ExecuteDialog();
    const std::optional<QString> answer =
        gResponder({FInitialDir, FFilter, FDefaultExt, FFilterIndex, FFileName});
    if (!answer)
        return false;
    FFileName = WithDefaultExt(*answer);
    return true;
}

bool TSavePictureDialog::ExecuteDialog()
{
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog, so that it speaks the application's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);

    const QStringList filters = NameFilters(FFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(FFilterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(FDefaultExt);
    // A name typed without extension takes the chosen type's, as users
    // expect of a save dialog; the default stands for types without one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, this](const QString &chosen) {
        QString ext;
        for (const QString &f : filters)
            if (f == chosen || f.startsWith(chosen + QStringLiteral(" ("))) {
                const qsizetype star = f.indexOf(QStringLiteral("*."));
                const qsizetype end = f.indexOf(QLatin1Char(')'), star);
                if (star >= 0 && end > star)
                    ext = f.mid(star + 2, end - star - 2);
            }
        dialog.setDefaultSuffix(ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char(' '))
                                    ? FDefaultExt
                                    : ext);
    });
    // A missing folder leaves the dialog in the current one.
    if (!FInitialDir.isEmpty() && QDir(FInitialDir).exists())
        dialog.setDirectory(FInitialDir);
    if (!FFileName.isEmpty())
        dialog.selectFile(FFileName);

    auto *preview = new QLabel(&dialog);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedSize(200, 200);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setAlignment(Qt::AlignCenter);
    // Beside the file list, so that "Suchen in:" above keeps the width.
    if (auto *splitter = dialog.findChild<QSplitter *>(QStringLiteral("splitter"))) {
        auto *pane = new QWidget(splitter);
        auto *column = new QVBoxLayout(pane);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(preview);
        column->addStretch();
        splitter->addWidget(pane);
        splitter->setCollapsible(splitter->indexOf(pane), false);
    } else if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString &path) { ShowPreview(preview, path); });

    FitToFolder(dialog);

    int result;
    {
        TModalScope modal;
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    FFileName = files.first();
    // With the details hidden Qt reports the bare description.
    const QString chosen = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen || filters[i].startsWith(chosen + QStringLiteral(" (")))
            FFilterIndex = static_cast<int>(i) + 1;
    return true;
}

} // namespace vcl
