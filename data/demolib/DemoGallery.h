#pragma once

class TDemoContext;

// The decoration categories with their style models (pictures, highlight
// schemes, notes), styles with galleries and guide topics; the picture library's
// folders; the regulations.
class TDemoGallery
{
public:
    static void Write(TDemoContext &ctx);
    // Pictures of the library's first folder, written last so that the ids of
    // everything else stay as they were.
    static void WriteShowrooms(TDemoContext &ctx);
};
