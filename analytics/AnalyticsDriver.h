#pragma once
// The driver's "events" state section: the analytics events handed to the service since
// the last `state`, each {"name", "params":[[name, value], …]} in logged order.
namespace wordhook {

void RegisterAnalyticsDriverSection();

}  // namespace wordhook
