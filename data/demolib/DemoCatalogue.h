#pragma once

class TDemoContext;

// The materials library (folders, groups, materials with pictures and
// documents) and the catalogue of standard work items with their material lines.
class TDemoCatalogue
{
public:
    static void Write(TDemoContext &ctx);
};
