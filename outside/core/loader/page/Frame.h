#pragma once
// Stand-in: a frame with the classes of the parts it owns, for the page units that reach into
// them (frame->editor()->..., frame->loader()->...). The frame itself, as the areas below the
// page read it, is core/loader/cache/Frame.h.

#include "core/animation/AnimationController.h"
#include "core/dom/Document.h"
#include "core/editing/Editor.h"
#include "core/editing/SelectionController.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/loader/FrameLoader.h"
#include "core/loader/cache/Frame.h"
#include "core/page/EventHandler.h"
#include "core/page/ScriptController.h"
#include "loader/frames/FrameTree.h"
