#pragma once

class TDemoContext;

// What the materials and work-item libraries show beyond the bare catalogue:
// a few materials right in the first top folder of ClMl (the materials library
// opens on it), material descriptions that show the material's swatch, and
// sales information for some work items. Runs after the catalogue is written.
class TDemoCatalogueExtras
{
public:
    static void Write(TDemoContext &ctx);
};
