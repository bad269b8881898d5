#pragma once
// The widget gallery: one portrait screen showing every interface widget the engine has, for
// looking at by eye and for screenshot checks. Registered as the scene "Gallery" (`--gallery`).
void RegisterGalleryScene();
