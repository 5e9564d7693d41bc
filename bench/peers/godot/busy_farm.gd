# Peer micro-benchmark: the per-frame workload of a busy farm in Godot 3 (headless server build).
# 3,000 static trigger areas (crop patches), 300 walkers with trigger areas moving toward random targets
# and re-targeting on arrival (customers, workers), 2,000 looping tweens (flying cash notes).
# Prints the mean wall milliseconds per frame (process + physics) over the measured frames.
# The shared peer scene with one change: a user argument "--scale=N" multiplies every count and the
# depth of the field (rows of patches, the walkers' range), so the event load per walker stays.
# Run: godot3-server --fixed-fps 60 -s busy_farm.gd --scale=N
extends SceneTree

var walkers = []
var targets = []
var frames = 0
var t0 = 0
var warm = 120
var measure = 600
var enters = 0
var rng = RandomNumberGenerator.new()
var depth = 50.0

func _add_area(pos, radius, root):
	var a = Area.new()
	var cs = CollisionShape.new()
	var s = SphereShape.new()
	s.radius = radius
	cs.shape = s
	a.add_child(cs)
	a.translation = pos
	root.add_child(a)
	return a

func _on_enter(_other):
	enters += 1

func _scale():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--scale="):
			return max(1, int(arg.substr(8)))
	return 1

func _init():
	var scale = _scale()
	depth = 50.0 * scale
	rng.seed = 1
	var root = Spatial.new()
	get_root().add_child(root)
	for i in range(3000 * scale):
		var p = _add_area(Vector3((i % 60) * 1.0, 0, int(i / 60) * 1.0), 0.4, root)
		p.monitoring = false
	for i in range(300 * scale):
		var w = _add_area(Vector3(rng.randf_range(0, 60), 0, rng.randf_range(0, depth)), 0.5, root)
		w.connect("area_entered", self, "_on_enter")
		walkers.append(w)
		targets.append(Vector3(rng.randf_range(0, 60), 0, rng.randf_range(0, depth)))
	var tw = Tween.new()
	root.add_child(tw)
	for i in range(2000 * scale):
		var n = Spatial.new()
		root.add_child(n)
		tw.interpolate_property(n, "translation", Vector3(0, 0, 0), Vector3(5, 3, 5), 1.0 + (i % 7) * 0.1, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT)
	tw.repeat = true
	tw.start()

func _idle(delta):
	for i in range(walkers.size()):
		var w = walkers[i]
		var d = targets[i] - w.translation
		var step = 3.5 * delta
		if d.length() <= step:
			targets[i] = Vector3(rng.randf_range(0, 60), 0, rng.randf_range(0, depth))
		else:
			w.translation += d.normalized() * step
	frames += 1
	if frames == warm:
		t0 = OS.get_ticks_usec()
	if frames == warm + measure:
		var ms = (OS.get_ticks_usec() - t0) / 1000.0 / measure
		print("godot3 frame_ms %.3f enters %d" % [ms, enters])
		quit()
	return false
