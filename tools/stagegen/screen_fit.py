"""How the game scene's camera follows the window's shape: the main camera
keeps the frame it was posed for at the portrait reference (its field of view
at 1080x1920) whole on every screen, the same rule as the canvases' "Expand"
scaler, so the world and the UI keep their proportions. Called from
make_stage.py."""

# The camera's field of view at the reference shape, as the poses in
# camera_poses.py were framed for.
REFERENCE_FIELD_OF_VIEW = 60
REFERENCE_RESOLUTION = [1080, 1920]


def camera_fit(comp):
    """The main camera's aspect fit component."""
    return comp("Kestrun::Common::CameraAspectFit", referenceFieldOfView=REFERENCE_FIELD_OF_VIEW,
                referenceResolution=REFERENCE_RESOLUTION)
