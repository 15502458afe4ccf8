// The resource that holds the skin archive, for the resource scripts (the
// resource compiler runs the C preprocessor) and for the code that finds it.
#ifndef LANQI_KIT_WIN_SKIN_RESOURCE_H
#define LANQI_KIT_WIN_SKIN_RESOURCE_H

#define LANQI_SKIN_RESOURCE_ID 129
#define LANQI_SKIN_RESOURCE_TYPE ZIPRES

#endif
