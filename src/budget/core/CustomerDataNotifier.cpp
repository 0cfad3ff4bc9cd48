/*
 * Holds the program's single notifier, made on the first Instance call.
 */
#include "CustomerDataNotifier.h"

TCustomerDataNotifier &TCustomerDataNotifier::Instance()
{
    static TCustomerDataNotifier notifier;
    return notifier;
}
