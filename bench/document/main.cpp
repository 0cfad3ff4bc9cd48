// Builds and lays out a document of one paragraph of N text spans in a
// document viewer, for N from 12,500 to 100,000 (the largest about 800 KB of
// document, inside every parser limit). Building must be linear in the size:
// prints each time and its cost per span, and the ratio of the largest
// document's cost per span to the smallest's (target <= 2).
#include "DocBuilder.h"
#include "DocModel.h"
#include "RichView.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

TDocModel oneParagraph(int spans)
{
    TDocModel m;
    TDocBlock b;
    b.kind = TDocBlock::Paragraph;
    for (int i = 0; i < spans; ++i) {
        TDocSpan s;
        s.kind = TDocSpan::Text;
        s.text = QStringLiteral("文字");
        s.style = 1 + i % 4;
        b.paragraph.spans.push_back(s);
    }
    m.blocks.push_back(b);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TRichView view;
    view.resize(800, 600);
    std::vector<double> perSpan;
    for (int n : {12500, 25000, 50000, 100000}) {
        const TDocModel model = oneParagraph(n);
        double best = 1e300;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            TDocBuilder::Build(model, *view.document(), {});
            view.document()->documentLayout()->documentSize();
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        perSpan.push_back(best * 1000 / n);
        std::printf("%6d spans: %.0f ms, %.2f us a span\n", n, best, perSpan.back());
    }
    std::printf("cost a span, largest against smallest: ratio %.2f (target <= 2)\n", perSpan.back() / perSpan.front());
    return 0;
}
