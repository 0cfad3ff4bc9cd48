#pragma once
#include <QString>

class TDemoContext;
class TDocWriter;

// The demo library's documents in the stored format: guide topics laid out with
// headings, lists, tables, tips, pictures and links; the regulations with their
// articles in two levels of categories; short descriptions for the rest.
class TDemoDocuments
{
public:
    // Ids of the two background textures (BMP paper, JPEG linen).
    static constexpr int kPaper = 901;
    static constexpr int kLinen = 902;

    // The textures; written before any document that tiles them.
    static void WriteTextures(TDemoContext &ctx);
    // A short description: the title as heading, each line of text a paragraph.
    static TDocWriter Simple(const QString &title, const QString &text);
    // Guide topic `code` of a category whose models and highlights are written.
    static int Topic(TDemoContext &ctx, int categoryId, const QString &categoryName, const char *code,
                     const QString &caption, const QString &text);
    // The highlight descriptions show their picture below their words.
    static void ShowHighlightPictures(TDemoContext &ctx);
    // Regulation categories, regulations and their documents.
    static void WriteRegulations(TDemoContext &ctx);
};
