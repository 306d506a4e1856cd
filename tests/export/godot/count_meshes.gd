# Run by check_godot_import.sh in a project holding model.dae, after the
# editor imported it: prints what Godot's scene of it holds.
extends SceneTree

var triangles = 0
var lines = 0
var meshes = 0

func walk(n):
	if n is MeshInstance and n.mesh:
		meshes += 1
		for i in range(n.mesh.get_surface_count()):
			var a = n.mesh.surface_get_arrays(i)
			var count = a[Mesh.ARRAY_INDEX].size() if a[Mesh.ARRAY_INDEX] else a[Mesh.ARRAY_VERTEX].size()
			var t = n.mesh.surface_get_primitive_type(i)
			if t == Mesh.PRIMITIVE_TRIANGLES:
				triangles += count / 3
			elif t == Mesh.PRIMITIVE_LINES:
				lines += count / 2
	for c in n.get_children():
		walk(c)

func _init():
	var scene = load("res://model.dae")
	if scene == null:
		print("RESULT none")
	else:
		walk(scene.instance())
		print("RESULT meshes %d triangles %d lines %d" % [meshes, triangles, lines])
	quit()
