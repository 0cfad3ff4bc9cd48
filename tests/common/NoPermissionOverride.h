#pragma once
// Root writes into read-only files and folders all the same. A test of what a
// user meets there takes the calling thread's permission overrides away while
// it lives (nothing changes for a user without them).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class NoPermissionOverride
{
public:
    NoPermissionOverride()
    {
        capabilities(SYS_capget, m_saved);
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        capabilities(SYS_capset, reduced);
    }
    ~NoPermissionOverride() { capabilities(SYS_capset, m_saved); }
    NoPermissionOverride(const NoPermissionOverride &) = delete;
    NoPermissionOverride &operator=(const NoPermissionOverride &) = delete;

private:
    static void capabilities(long call, __user_cap_data_struct *data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        syscall(call, &header, data);
    }

    __user_cap_data_struct m_saved[2] = {};
};
