#pragma once
// Whether the hosted web-browser control can be used: 4 when Qt WebEngine
// loads, -1 when it does not.
int IEAvailable();
