#pragma once
#include "DocModel.h"
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QTextDocument;

// Lays a read document into a QTextDocument with the fixed style sheet. The
// document gets no HTML and loads nothing itself: every picture comes from the
// lookup and is added to the document as a resource.
class TDocBuilder
{
public:
    // The picture of a reference ("12", "B12"); a null image shows the placeholder.
    using PictureLookup = std::function<QImage(const QString &name)>;

    struct Link
    {
        QString target; // as written in the document
        int start = 0;  // its words' range in the document
        int end = 0;
    };
    struct Result
    {
        std::vector<Link> links; // link n carries the anchor "rzlink:n"
    };

    static Result Build(const TDocModel &model, QTextDocument &document, const PictureLookup &pictures);
    // The 32 x 32 picture shown for any picture that is missing or does not decode.
    static QImage Placeholder();
    // The anchor of link n, and back (-1 when it is none of ours).
    static QString anchorOf(int link);
    static int linkOfAnchor(const QString &anchor);
};
