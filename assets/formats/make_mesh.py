"""The sprite mesh "data/sprite.x": one textured quad that every picture sprite is drawn on.

Its half size 0.8 makes a sprite at scale (1, 1) cover 1.6 x 1.6 world units, which is what
the pictures' sizes (40 screen pixels per unit of scale) are made for.
"""
from pathlib import Path

HALF_SIZE = 0.8

# Corners counter-clockwise from the bottom left (y up), with the picture's texture coordinates
# (v down: the picture's top row at v = 0).
CORNERS = [(-1, -1, 0.0, 1.0), (1, -1, 1.0, 1.0), (1, 1, 1.0, 0.0), (-1, 1, 0.0, 0.0)]
# Clockwise as seen from the camera in front (z < 0), DirectX's front-face order, so a renderer
# that culls back faces still draws the quad.
TRIANGLES = [(0, 2, 1), (0, 3, 2)]


def _array(rows) -> str:
    """A DirectX text array: elements separated by ',' and the last one closed by ';'."""
    return ",\n".join(f"    {row}" for row in rows) + ";"


def mesh_text() -> str:
    vertices = [f"{x * HALF_SIZE:.6f};{y * HALF_SIZE:.6f};0.000000;" for x, y, _, _ in CORNERS]
    faces = [f"3;{a},{b},{c};" for a, b, c in TRIANGLES]
    normals = ["0.000000;0.000000;-1.000000;"]
    face_normals = ["3;0,0,0;" for _ in TRIANGLES]
    uvs = [f"{u:.6f};{v:.6f};" for _, _, u, v in CORNERS]
    return "\n".join(
        [
            "xof 0303txt 0032",
            "",
            "Mesh Sprite {",
            f"    {len(vertices)};",
            _array(vertices),
            f"    {len(faces)};",
            _array(faces),
            "",
            "    MeshNormals {",
            f"    {len(normals)};",
            _array(normals),
            f"    {len(face_normals)};",
            _array(face_normals),
            "    }",
            "",
            "    MeshTextureCoords {",
            f"    {len(uvs)};",
            _array(uvs),
            "    }",
            "}",
            "",
        ]
    )


def build(out_dir: Path) -> None:
    path = Path(out_dir) / "data" / "sprite.x"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(mesh_text())
