#pragma once
// Stand-in: a frame with the classes of the parts it owns, for the page units that reach into
// them (frame->editor()->..., frame->loader()->...). The frame itself, as the areas below the
// page read it, is core/cache/Frame.h.

#include "core/cache/Frame.h"
#include "core/document/animation/AnimationController.h"
#include "core/document/dom/Document.h"
#include "core/document/editing/Editor.h"
#include "core/document/editing/SelectionController.h"
#include "core/graphics/widgets/ScrollView.h"
#include "core/loader/FrameLoader.h"
#include "core/loader/page/EventHandler.h"
#include "core/loader/page/ScriptController.h"
#include "loader/frames/FrameTree.h"
