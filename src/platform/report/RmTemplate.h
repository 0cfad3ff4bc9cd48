#pragma once
#include "RmMemoText.h"
#include <QByteArray>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

// A report template: pages of bands of objects. Lengths are held in hundredths
// of a millimetre (the layout unit), read from millimetres in the file.
//
// The file is versioned XML:
//   <rmreport version="1">
//     <page paper="A4" orientation="portrait" left=".." top=".." right=".." bottom="..">
//       <band kind="masterData" dataset="Name" height="6">
//         <memo name="MemX" left="0" top="0" width="30" height="6" font="宋体" size="9"
//               bold="1" align="left|center|right" valign="top|middle|bottom"
//               frame="ltrb" wrap="1" stretch="1">text with [Name."Field":format]</memo>
//         <line x1=".." y1=".." x2=".." y2=".." width="0.3"/>
//       </band>
//     </page>
//   </rmreport>
// Band kinds: reportTitle, pageHeader, columnHeader, groupHeader (field),
// groupFooter (field), masterData, detailData (master, key), summary, pageFooter.
namespace Rm {
constexpr double kUnitsPerMm = 100.0;
}

struct TRmObject
{
    enum class Kind { Memo, Line };
    Kind kind = Kind::Memo;
    QString name;
    QRectF rect;          // memo box, relative to the band
    QLineF line;          // line ends, relative to the band
    double lineWidth = 20; // frame or line width
    QString fontFamily;   // after the Windows name is mapped
    double fontSize = 9;  // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int frame = 0;        // FrameLeft | FrameTop | ...
    bool wordWrap = false;
    bool stretch = false;
    TRmMemoText text;

    enum Frame { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8 };
};

struct TRmBand
{
    enum class Kind { ReportTitle, PageHeader, ColumnHeader, GroupHeader, GroupFooter, MasterData, DetailData,
                      Summary, PageFooter };
    Kind kind = Kind::MasterData;
    double height = 0;
    QString dataSet;   // data, column header, group bands
    QString field;     // group bands: the field whose change starts a group
    QString master;    // detail band: the master data band's dataset
    QString key;       // detail band: the field both datasets share
    QList<TRmObject> objects;
};

struct TRmPage
{
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{1000, 1000, 1000, 1000};
    QList<TRmBand> bands;

    QSizeF paperSize() const; // in units, turned
};

class TRmTemplate
{
public:
    // Limits of a template the program accepts.
    static constexpr qint64 kMaxFileSize = 1 << 20;
    static constexpr int kMaxPages = 16;
    static constexpr int kMaxBands = 400;
    static constexpr int kMaxObjects = 5000;
    static constexpr int kMaxDepth = 6;
    static constexpr int kMaxTextLength = 4000;

    // Reads a template; throws ERmError naming what is wrong.
    static TRmTemplate parse(const QByteArray &data);
    static TRmTemplate load(const QString &fileName);

    QList<TRmPage> pages;
};
