#pragma once

class THalRuner;

// What a formula component's owner makes visible to its scripts by name. A
// component without a host shows its parent's named descendants and the
// parent itself as "Self".
class THalHost
{
public:
    virtual ~THalHost() = default;
    virtual void RegisterComponents(THalRuner &runner) = 0;
};
