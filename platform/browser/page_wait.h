// Handing control back to the page while a program waits: the page draws,
// takes events and runs its timers meanwhile, and input wakes the wait at
// once, so a long idle wait costs little CPU and adds no delay to a key.
#pragma once

namespace host {

// Returns after `milliseconds`, or sooner once wakePage() is called.
void waitForPage(int milliseconds);

// Ends a waitForPage() under way (or the next one) after the page's current
// event; for the page's input handlers.
void wakePage();

}  // namespace host
