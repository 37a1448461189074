#pragma once

// The process-wide start of the XML library: the first use initialises it, once for the whole
// process; it is never terminated, since documents may outlive any one user.
class XercesInit {
public:
    // False when the library could not be initialised.
    static bool Initialize();
};
